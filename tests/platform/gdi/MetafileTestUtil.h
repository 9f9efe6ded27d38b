#pragma once
// Hand-made metafiles for tests: an EMF builder (96 x 48 pixels by default at 96 dots per
// inch, one logical unit a pixel) and a placeable WMF builder (box in pixels, 96 units per
// inch). Records are given as their parameters; sizes, counts and the end record are added.

#include <cstdint>
#include <string>
#include <vector>

namespace mftest {

inline void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
inline void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// EMF record types used by the tests.
enum : uint32_t {
  kEmrPolygon16 = 86, kEmrPolyline16 = 87, kEmrPolyPolygon16 = 91, kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10,
  kEmrSetViewportExt = 11, kEmrSetViewportOrg = 12, kEmrSetMapMode = 17, kEmrSetBkMode = 18, kEmrSetTextColor = 24,
  kEmrMoveTo = 27, kEmrExcludeClip = 29, kEmrIntersectClip = 30, kEmrSaveDC = 33, kEmrRestoreDC = 34,
  kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrush = 39, kEmrDeleteObject = 40, kEmrEllipse = 42,
  kEmrRectangle = 43, kEmrRoundRect = 44, kEmrArc = 45, kEmrPie = 47, kEmrLineTo = 54, kEmrStretchDIBits = 81,
  kEmrExtCreateFont = 82, kEmrExtTextOutW = 84, kEmrGdiComment = 70
};
// The path records.
enum : uint32_t {
  kEmrBeginPath = 59, kEmrEndPath = 60, kEmrCloseFigure = 61, kEmrFillPath = 62, kEmrStrokeAndFillPath = 63,
  kEmrStrokePath = 64, kEmrFlattenPath = 65, kEmrWidenPath = 66, kEmrSelectClipPath = 67, kEmrAbortPath = 68
};

class TEmfBuilder {
public:
  explicit TEmfBuilder(int w = 96, int h = 48, uint16_t handles = 8) : W(w), H(h), Handles(handles) {}
  // A record of 32-bit parameters.
  TEmfBuilder& Rec(uint32_t type, std::initializer_list<int32_t> params) {
    std::string r;
    Put32(r, type);
    Put32(r, uint32_t(8 + params.size() * 4));
    for (int32_t p : params) Put32(r, uint32_t(p));
    Records.push_back(r);
    return *this;
  }
  // A record given whole after its type and size (padded to 4 bytes).
  TEmfBuilder& Raw(uint32_t type, std::string body) {
    while (body.size() % 4) body += '\0';
    std::string r;
    Put32(r, type);
    Put32(r, uint32_t(8 + body.size()));
    Records.push_back(r + body);
    return *this;
  }
  TEmfBuilder& Brush(uint32_t index, uint32_t colour) { return Rec(kEmrCreateBrush, {int32_t(index), 0, int32_t(colour), 0}); }
  TEmfBuilder& Pen(uint32_t index, uint32_t colour, int width = 1) {
    return Rec(kEmrCreatePen, {int32_t(index), 0, width, 0, int32_t(colour)});
  }
  TEmfBuilder& Select(uint32_t index) { return Rec(kEmrSelectObject, {int32_t(index)}); }
  // A polygon or polyline of 16-bit points (bounds left empty).
  TEmfBuilder& Poly16(uint32_t type, std::initializer_list<int16_t> xy) {
    std::string b(16, '\0');
    Put32(b, uint32_t(xy.size() / 2));
    for (int16_t v : xy) Put16(b, uint16_t(v));
    return Raw(type, b);
  }
  // Text at (x, y); with distances (one a UTF-16 unit) between the character origins.
  TEmfBuilder& Text(int x, int y, const std::u16string& text, const std::vector<int32_t>& distances = {}) {
    std::string b(16, '\0');  // bounds
    Put32(b, 1);              // graphics mode
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, uint32_t(x));
    Put32(b, uint32_t(y));
    Put32(b, uint32_t(text.size()));
    Put32(b, 76);  // the string right after the fixed part
    Put32(b, 0);   // options
    b += std::string(16, '\0');
    const size_t padded = (text.size() * 2 + 3) & ~size_t(3);
    Put32(b, distances.empty() ? 0 : uint32_t(76 + padded));  // the distances after the string
    for (char16_t c : text) Put16(b, uint16_t(c));
    while (b.size() < 68 + padded) b += '\0';
    for (int32_t d : distances) Put32(b, uint32_t(d));
    return Raw(kEmrExtTextOutW, b);
  }
  // A 24-bit DIB of w x h pixels (bottom-up rows, colours 0x00RRGGBB) stretched to the rectangle.
  TEmfBuilder& Dib(int x, int y, int cx, int cy, int w, int h, const std::vector<uint32_t>& rgb) {
    std::string bmi;
    Put32(bmi, 40);
    Put32(bmi, uint32_t(w));
    Put32(bmi, uint32_t(h));
    Put16(bmi, 1);
    Put16(bmi, 24);
    for (int i = 0; i < 6; ++i) Put32(bmi, 0);
    std::string bits;
    for (int row = h - 1; row >= 0; --row) {
      for (int col = 0; col < w; ++col) {
        const uint32_t c = rgb[size_t(row * w + col)];
        bits += char(c & 0xFF);
        bits += char((c >> 8) & 0xFF);
        bits += char((c >> 16) & 0xFF);
      }
      while (bits.size() % 4) bits += '\0';
    }
    std::string b(16, '\0');
    for (int32_t v : {x, y, 0, 0, w, h}) Put32(b, uint32_t(v));
    Put32(b, 80);
    Put32(b, uint32_t(bmi.size()));
    Put32(b, uint32_t(80 + bmi.size()));
    Put32(b, uint32_t(bits.size()));
    Put32(b, 0);
    Put32(b, 0x00CC0020);
    Put32(b, uint32_t(cx));
    Put32(b, uint32_t(cy));
    return Raw(kEmrStretchDIBits, b + bmi + bits);
  }
  std::string Bytes() const {
    std::string h;
    Put32(h, 1);
    Put32(h, 88);
    for (int32_t v : {0, 0, W - 1, H - 1}) Put32(h, uint32_t(v));  // bounds
    for (int32_t v : {0, 0, W * 2540 / 96, H * 2540 / 96}) Put32(h, uint32_t(v));  // frame
    Put32(h, 0x464D4520);
    Put32(h, 0x10000);
    Put32(h, 0);  // bytes, set below
    Put32(h, uint32_t(Records.size() + 2));
    Put16(h, Handles);
    Put16(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, 960);
    Put32(h, 960);
    Put32(h, 254);
    Put32(h, 254);
    std::string all = h;
    for (const std::string& r : Records) all += r;
    std::string eof;
    Put32(eof, 14);
    Put32(eof, 20);
    Put32(eof, 0);
    Put32(eof, 16);
    Put32(eof, 20);
    all += eof;
    Set32(all, 48, uint32_t(all.size()));
    return all;
  }

  int W, H;
  uint16_t Handles;
  std::vector<std::string> Records;
};

// WMF functions used by the tests.
enum : uint16_t {
  kMetaSetWindowOrg = 0x020B, kMetaSetWindowExt = 0x020C, kMetaCreateBrush = 0x02FC, kMetaCreatePen = 0x02FA,
  kMetaSelectObject = 0x012D, kMetaDeleteObject = 0x01F0, kMetaRectangle = 0x041B, kMetaEllipse = 0x0418,
  kMetaPolygon = 0x0324, kMetaLineTo = 0x0213, kMetaMoveTo = 0x0214, kMetaSaveDC = 0x001E, kMetaRestoreDC = 0x0127,
  kMetaIntersectClip = 0x0416, kMetaTextOut = 0x0521, kMetaEscape = 0x0626, kMetaExtTextOut = 0x0A32
};

class TWmfBuilder {
public:
  TWmfBuilder(int l = 0, int t = 0, int r = 96, int b = 48, uint16_t inch = 96, uint16_t objects = 4)
      : L(l), T(t), R(r), B(b), Inch(inch), Objects(objects) {}
  // A record of 16-bit parameters, in the file's order.
  TWmfBuilder& Rec(uint16_t f, std::initializer_list<int32_t> params) {
    std::string r;
    Put32(r, uint32_t(3 + params.size()));
    Put16(r, f);
    for (int32_t p : params) Put16(r, uint16_t(p));
    Records.push_back(r);
    return *this;
  }
  // Latin-1 text at (x, y) without a rectangle; with distances (one a character) after it.
  TWmfBuilder& Text(int x, int y, const std::string& text, const std::vector<int16_t>& distances = {}) {
    std::string r;
    const size_t padded = (text.size() + 1) & ~size_t(1);
    Put32(r, uint32_t(3 + 4 + padded / 2 + distances.size()));
    Put16(r, kMetaExtTextOut);
    Put16(r, uint16_t(y));
    Put16(r, uint16_t(x));
    Put16(r, uint16_t(text.size()));
    Put16(r, 0);  // options
    r += text;
    if (text.size() % 2) r += '\0';
    for (int16_t d : distances) Put16(r, uint16_t(d));
    Records.push_back(r);
    return *this;
  }
  // Brush: style, colour (two words, low first), hatch.
  TWmfBuilder& Brush(uint32_t colour) { return Rec(kMetaCreateBrush, {0, int32_t(colour & 0xFFFF), int32_t(colour >> 16), 0}); }
  TWmfBuilder& Pen(uint32_t colour, int width = 1) {
    return Rec(kMetaCreatePen, {0, width, 0, int32_t(colour & 0xFFFF), int32_t(colour >> 16)});
  }
  // The bits after the placeable header.
  std::string Bits() const {
    std::string body;
    for (const std::string& r : Records) body += r;
    std::string eof;
    Put32(eof, 3);
    Put16(eof, 0);
    body += eof;
    std::string h;
    Put16(h, 1);
    Put16(h, 9);
    Put16(h, 0x0300);
    Put32(h, uint32_t((18 + body.size()) / 2));
    Put16(h, Objects);
    Put32(h, 16);
    Put16(h, 0);
    return h + body;
  }
  std::string Bytes() const {
    std::string p;
    Put32(p, 0x9AC6CDD7);
    Put16(p, 0);
    for (int v : {L, T, R, B}) Put16(p, uint16_t(v));
    Put16(p, Inch);
    Put32(p, 0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(uint8_t(p[i]) | (uint8_t(p[i + 1]) << 8));
    Put16(p, sum);
    return p + Bits();
  }

  int L, T, R, B;
  uint16_t Inch, Objects;
  std::vector<std::string> Records;
};

}  // namespace mftest
