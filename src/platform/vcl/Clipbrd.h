#pragma once
// The clipboard as an object: text, and pictures in and out. A metafile goes on the clipboard
// as both metafile formats (its own bytes), any other picture as a bitmap of its pixels; a
// picture reads a metafile when one is there, else the bitmap. CF_PICTURE is the registered
// format that stands for "any picture the class library reads": HasFormat(CF_PICTURE) is true
// when a bitmap or a metafile is there. (The desktop's own clipboard carries text only; pictures
// stay within the program.)

#include "platform/classes/Classes.h"
#include "platform/gdi/Types.h"

extern const UINT CF_PICTURE;

class TClipboard : public TPersistent {
  BX_CLASS(TClipboard, TPersistent)
public:
  TClipboard() = default;
  ~TClipboard() override;

  // Opening nests: the clipboard closes with the last Close.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT Format) const;
  String AsText() const;
  void SetAsText(const String& Value);

  // A picture or a graphic onto the clipboard (nothing for an empty one: the clipboard is only
  // cleared). Any other source goes to the base class.
  void Assign(TPersistent* Source) override;

protected:
  // The clipboard's picture into a TPicture, a TBitmap or any other graphic. Raises
  // EInvalidGraphic ("Unsupported clipboard format") when no picture is there.
  void AssignTo(TPersistent* Dest) override;

private:
  int FOpenCount = 0;
};

// The one clipboard object of the program.
TClipboard* Clipboard();
