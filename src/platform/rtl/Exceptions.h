#pragma once
// The exception classes of the run-time. Every failure of the system is an Exception (or a
// descendant) carrying its message text; EAbort is the silent one that the message loop
// swallows without showing a box.

#include <exception>
#include <string>

#include "platform/rtl/System.h"

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  ~Exception() override = default;

  const std::string& Message() const noexcept { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

  // Name of the concrete class, as the error box and the logs show it.
  virtual const char* ClassName() const noexcept { return "Exception"; }

private:
  std::string FMessage;
};

#define BX_DECLARE_EXCEPTION(Name, Base)                                   \
  class Name : public Base {                                               \
  public:                                                                  \
    using Base::Base;                                                      \
    const char* ClassName() const noexcept override { return #Name; }     \
  };

BX_DECLARE_EXCEPTION(EAbort, Exception)
BX_DECLARE_EXCEPTION(EConvertError, Exception)
BX_DECLARE_EXCEPTION(EVariantError, Exception)
BX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
BX_DECLARE_EXCEPTION(EInvalidCast, Exception)
BX_DECLARE_EXCEPTION(EInvalidPointer, Exception)
BX_DECLARE_EXCEPTION(EOutOfMemory, Exception)
// The window system could not make an object (a bitmap too large for what is left).
BX_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory)
BX_DECLARE_EXCEPTION(EOSError, Exception)
BX_DECLARE_EXCEPTION(EInOutError, Exception)
BX_DECLARE_EXCEPTION(EIniFileException, Exception)
BX_DECLARE_EXCEPTION(ERegistryException, Exception)
BX_DECLARE_EXCEPTION(EExternal, Exception)
BX_DECLARE_EXCEPTION(ENotSupportedException, Exception)
BX_DECLARE_EXCEPTION(EPropertyError, Exception)
BX_DECLARE_EXCEPTION(EComponentError, Exception)
BX_DECLARE_EXCEPTION(EClassNotFound, Exception)
BX_DECLARE_EXCEPTION(EParserError, Exception)

// Integer and floating-point failures.
BX_DECLARE_EXCEPTION(EIntError, Exception)
BX_DECLARE_EXCEPTION(EDivByZero, EIntError)
BX_DECLARE_EXCEPTION(ERangeError, EIntError)
BX_DECLARE_EXCEPTION(EIntOverflow, EIntError)
BX_DECLARE_EXCEPTION(EMathError, Exception)
BX_DECLARE_EXCEPTION(EInvalidOp, EMathError)
BX_DECLARE_EXCEPTION(EZeroDivide, EMathError)
BX_DECLARE_EXCEPTION(EOverflow, EMathError)
BX_DECLARE_EXCEPTION(EUnderflow, EMathError)

// Lists and streams.
BX_DECLARE_EXCEPTION(EListError, Exception)
BX_DECLARE_EXCEPTION(EStringListError, EListError)
BX_DECLARE_EXCEPTION(EStreamError, Exception)
BX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
BX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
BX_DECLARE_EXCEPTION(EFilerError, EStreamError)
BX_DECLARE_EXCEPTION(EReadError, EFilerError)
BX_DECLARE_EXCEPTION(EWriteError, EFilerError)
BX_DECLARE_EXCEPTION(EClassNotFoundFiler, EFilerError)
BX_DECLARE_EXCEPTION(EMethodNotFound, EFilerError)
BX_DECLARE_EXCEPTION(EInvalidImage, EFilerError)
BX_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

// Raises EAbort: ends the current operation without an error box.
[[noreturn]] void Abort();
