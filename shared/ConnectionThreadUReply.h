#pragma once
// For the request methods that answer a failure with a code of their own: a refused account still ends
// the request as refused (the channel checks the account on the call itself), anything else gives the code.

#include <exception>

#include "shared/ServerMethodChannel.h"

template <class TCall>
QString ReplyOrCode(const QString& pCode, TCall&& pCall) {
  try {
    return pCall();
  } catch (const ServerMethodError& e) {
    if (e.ErrorCode() == ServerMethodError::AuthenticationRefused) throw;
    return pCode;
  } catch (const std::exception&) {
    return pCode;
  }
}
