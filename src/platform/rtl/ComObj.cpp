#include "platform/rtl/ComObj.h"

#include <cstdio>

#include "platform/rtl/SysUtils.h"

const IID IID_IUnknown = StringToGUID("{00000000-0000-0000-C000-000000000046}");

namespace {

int HexDigitOf(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

thread_local int ComInitCount = 0;

}  // namespace

GUID StringToGUID(const std::string& Text) {
  // Positions of the hyphens in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  bool Ok = Text.size() == 38 && Text.front() == '{' && Text.back() == '}' && Text[9] == '-' &&
            Text[14] == '-' && Text[19] == '-' && Text[24] == '-';
  uint8_t Bytes[16] = {};
  int N = 0;
  for (size_t I = 1; Ok && I + 1 < Text.size(); ++I) {
    if (Text[I] == '-') continue;
    int Hi = HexDigitOf(Text[I]), Lo = I + 2 < Text.size() ? HexDigitOf(Text[I + 1]) : -1;
    if (Hi < 0 || Lo < 0 || N >= 16) { Ok = false; break; }
    Bytes[N++] = uint8_t(Hi * 16 + Lo);
    ++I;
  }
  if (!Ok || N != 16) throw EConvertError("'" + Text + "' is not a valid GUID value");
  GUID G;
  G.Data1 = uint32_t(Bytes[0]) << 24 | uint32_t(Bytes[1]) << 16 | uint32_t(Bytes[2]) << 8 | Bytes[3];
  G.Data2 = uint16_t(Bytes[4] << 8 | Bytes[5]);
  G.Data3 = uint16_t(Bytes[6] << 8 | Bytes[7]);
  std::memcpy(G.Data4, Bytes + 8, 8);
  return G;
}

std::string GUIDToString(const GUID& Id) {
  char Buf[40];
  std::snprintf(Buf, sizeof Buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Id.Data1, Id.Data2,
                Id.Data3, Id.Data4[0], Id.Data4[1], Id.Data4[2], Id.Data4[3], Id.Data4[4], Id.Data4[5],
                Id.Data4[6], Id.Data4[7]);
  return Buf;
}

std::string SysErrorMessageOf(HRESULT Code) {
  switch (uint32_t(Code)) {
    case 0x80004005u: return "Unspecified error";
    case 0x80004002u: return "No such interface supported";
    case 0x80004001u: return "Not implemented";
    case 0x80004003u: return "Invalid pointer";
    case 0x8007000Eu: return "Not enough storage is available to complete this operation";
    case 0x80070057u: return "The parameter is incorrect";
    case 0x80070005u: return "Access is denied";
    case 0x80070002u: return "The system cannot find the file specified";
    case 0x80070003u: return "The system cannot find the path specified";
    case 0x800700B7u: return "Cannot create a file when that file already exists";
    default: break;
  }
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "Error %08X", uint32_t(Code));
  return Buf;
}

void OleCheck(HRESULT Result) {
  if (FAILED(Result)) throw EOleSysError(SysErrorMessageOf(Result), Result);
}

HRESULT CoInitializeEx(void*, uint32_t) {
  // A second start of the same thread succeeds with S_FALSE and still needs its end.
  return ComInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (ComInitCount > 0) --ComInitCount;
}

HRESULT OleInitialize(void* Reserved) { return CoInitializeEx(Reserved, COINIT_APARTMENTTHREADED); }
void OleUninitialize() { CoUninitialize(); }
int CoInitializeCount() { return ComInitCount; }

std::u16string Utf8ToOle(const std::string& Text) {
  std::u16string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    // A byte of an invalid sequence comes back as U+DC00 + the byte (a lone low surrogate).
    char32_t C = Utf8Decode(Text, I);
    if (C >= 0x10000) {
      C -= 0x10000;
      Out += char16_t(0xD800 + (C >> 10));
      Out += char16_t(0xDC00 + (C & 0x3FF));
    } else {
      Out += char16_t(C);
    }
  }
  return Out;
}

std::string OleToUtf8(const std::u16string& Text) {
  std::string Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    uint32_t C = Text[I];
    if (C >= 0xD800 && C < 0xDC00 && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] < 0xE000)
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[++I] - 0xDC00);
    else if (C >= 0xDC80 && C <= 0xDCFF) {
      Out += char(C - 0xDC00);  // the byte that Utf8ToOle could not decode
      continue;
    }
    if (C < 0x80) {
      Out += char(C);
    } else if (C < 0x800) {
      Out += char(0xC0 | C >> 6);
      Out += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      Out += char(0xE0 | C >> 12);
      Out += char(0x80 | (C >> 6 & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    } else {
      Out += char(0xF0 | C >> 18);
      Out += char(0x80 | (C >> 12 & 0x3F));
      Out += char(0x80 | (C >> 6 & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    }
  }
  return Out;
}

std::string OleToUtf8(const char16_t* Text) { return Text ? OleToUtf8(std::u16string(Text)) : std::string(); }
