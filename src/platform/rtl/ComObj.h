#pragma once
// Component-object basics: result codes, interface identities, the reference-counted
// interface base and a smart reference, the OLE error exception, and the per-thread start and
// end of the object runtime (counted, so that nested starts pair with their ends).

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/rtl/Exceptions.h"

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT E_NOTIMPL = int32_t(0x80004001u);
constexpr HRESULT E_POINTER = int32_t(0x80004003u);
constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);
constexpr HRESULT E_ACCESSDENIED = int32_t(0x80070005u);
constexpr HRESULT HRESULT_FILE_NOT_FOUND = int32_t(0x80070002u);
constexpr HRESULT HRESULT_PATH_NOT_FOUND = int32_t(0x80070003u);
constexpr HRESULT HRESULT_ALREADY_EXISTS = int32_t(0x800700B7u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// The code part of a result (its low 16 bits).
constexpr int HRESULT_CODE(HRESULT hr) { return hr & 0xFFFF; }

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0, Data3 = 0;
  uint8_t Data4[8] = {};
  bool operator==(const GUID& Other) const { return std::memcmp(this, &Other, sizeof(GUID)) == 0; }
};
using IID = GUID;
using CLSID = GUID;
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; StringToGUID raises EConvertError for a bad text.
GUID StringToGUID(const std::string& Text);
std::string GUIDToString(const GUID& Id);

// The interface base: every interface derives from it; the object frees itself at the last
// Release. QueryInterface hands out an added reference or E_NOINTERFACE.
class IUnknown {
public:
  virtual HRESULT QueryInterface(const IID& Iid, void** Object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  virtual ~IUnknown() = default;
};
extern const IID IID_IUnknown;

// Reference counting for implementations: answers IUnknown itself; a class adds its interfaces
// by overriding QueryInterface and calling the base for the rest.
template <class... Interfaces>
class TInterfacedObject : public Interfaces... {
public:
  virtual ~TInterfacedObject() = default;
  uint32_t AddRef() override { return ++FRefCount; }
  uint32_t Release() override {
    uint32_t Count = --FRefCount;
    if (Count == 0) delete this;
    return Count;
  }

protected:
  std::atomic<uint32_t> FRefCount{0};
};

// A counted reference: copies add a reference, destruction releases it.
template <class T>
class TComPtr {
public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit TComPtr(T* P) : FPtr(P) { if (FPtr) FPtr->AddRef(); }
  TComPtr(const TComPtr& Other) : FPtr(Other.FPtr) { if (FPtr) FPtr->AddRef(); }
  TComPtr(TComPtr&& Other) noexcept : FPtr(std::exchange(Other.FPtr, nullptr)) {}
  ~TComPtr() { Reset(); }
  TComPtr& operator=(TComPtr Other) { std::swap(FPtr, Other.FPtr); return *this; }
  // Takes over a reference the caller already holds (as an out-parameter gives it).
  static TComPtr Attach(T* P) { TComPtr R; R.FPtr = P; return R; }
  void Reset() { if (FPtr) std::exchange(FPtr, nullptr)->Release(); }
  // The slot for an out-parameter: the old reference is released first.
  T** Receive() { Reset(); return &FPtr; }
  void** ReceiveVoid() { Reset(); return reinterpret_cast<void**>(&FPtr); }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const TComPtr& Other) const { return FPtr == Other.FPtr; }

private:
  T* FPtr = nullptr;
};

// A failed result: the message is the platform's text of the code.
class EOleSysError : public Exception {
public:
  EOleSysError(std::string Message, HRESULT Code) : Exception(std::move(Message)), FErrorCode(Code) {}
  HRESULT ErrorCode() const { return FErrorCode; }
  const char* ClassName() const noexcept override { return "EOleSysError"; }

private:
  HRESULT FErrorCode;
};
// The text of a result code ("Unspecified error", "The system cannot find the file specified." ...).
std::string SysErrorMessageOf(HRESULT Code);
// Raises EOleSysError for a failed result.
void OleCheck(HRESULT Result);

// The object runtime of the calling thread: each successful start is paired with an end.
constexpr uint32_t COINIT_APARTMENTTHREADED = 0x2;
constexpr uint32_t COINIT_MULTITHREADED = 0x0;
HRESULT OleInitialize(void* Reserved);
void OleUninitialize();
HRESULT CoInitializeEx(void* Reserved, uint32_t CoInit);
void CoUninitialize();
// Starts of the calling thread not yet ended (tests check the pairing).
int CoInitializeCount();

// OLE strings are UTF-16; the system's strings are UTF-8. Text that is not UTF-8 (a file name
// is any bytes) passes unchanged both ways: each byte of an invalid sequence travels as the lone
// low surrogate U+DC00 + the byte, and only such a surrogate turns back into its byte.
std::u16string Utf8ToOle(const std::string& Text);
std::string OleToUtf8(const std::u16string& Text);
std::string OleToUtf8(const char16_t* Text);
