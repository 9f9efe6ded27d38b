# Makes overlap.ttf: a font of one glyph ("A") whose contours overlap and whose outline carries
# the TrueType flag that asks renderers to oversample it (as variable fonts mark their glyphs).
# Run with python3 and fontTools (Debian: python3-fonttools): python3 overlap.ttf.py overlap.ttf
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._g_l_y_f import flagOverlapSimple

def overlapping():
    pen = TTGlyphPen(None)
    for (l, b, r, t) in ((100, -50, 500, 700), (300, 200, 820, 520)):
        pen.moveTo((l, b)); pen.lineTo((l, t)); pen.lineTo((r, t)); pen.lineTo((r, b)); pen.closePath()
    # A round blob over both, drawn with quadratic curves.
    pen.moveTo((450, 60))
    pen.qCurveTo((650, 60), (650, 360))
    pen.qCurveTo((650, 660), (450, 660))
    pen.qCurveTo((250, 660), (250, 360))
    pen.qCurveTo((250, 60), (450, 60))
    pen.closePath()
    glyph = pen.glyph()
    glyph.flags[0] |= flagOverlapSimple
    return glyph

def empty():
    return TTGlyphPen(None).glyph()

fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A"])
fb.setupCharacterMap({ord("A"): "A"})
fb.setupGlyf({".notdef": empty(), "A": overlapping()})
fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (900, 100)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Overlap Test", "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save(sys.argv[1])
