#pragma once

#include "net/request.h"

namespace kivra {

/// The login token, the platform and the version. Read afresh, so that a new token reaches the very next request.
HTTPHeaders transferHeaders();

/// What all requests to the transfer service share.
template <class URLInput, class Input, HTTPTask::Kind kind, ConversionFailure failure = ConversionFailure::logged>
struct TransferRequest
    : BasicRequest<URLInput, Input, kind, kind == HTTPTask::requestURL ? HTTPMethod::get : HTTPMethod::post, failure> {
    static HTTPHeaders httpHeaders() { return transferHeaders(); }
};

/// For the side of a request on which nothing travels.
struct NoParameters {
    KIVRA_JSON()
};

/// The reply of an endpoint that has no data of its own.
struct TransferReply {
    qint64 code = 0;  ///< 0 on success.
    QString msg;
    KIVRA_JSON(code, msg)
};

}  // namespace kivra
