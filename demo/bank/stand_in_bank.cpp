/*
 * Joins the bank's logic to an HTTPS server: each request is translated into the bank's own type,
 * handled there, and its reply translated back. The bank is told its address before any path is
 * registered, so no request reaches it without one.
 */
#include "bank/stand_in_bank.h"

namespace kivra::bank {

namespace {

BankRequest fromWire(const ReceivedRequest &request)
{
    BankRequest read{request.method, request.path, request.query, {}, request.body};
    for (const auto &[name, value] : request.headers)
        read.headers.append({name, value});
    return read;
}

Reply toWire(const BankReply &reply)
{
    // A long body is handed on as head, repeated part and count instead of being built here. The
    // reply's plain body, trickle and cutShort play no part in this branch.
    if (const std::optional<LongBody> &body = reply.longBody) {
        Reply wire{.status = reply.status,
                   .body = body->head,
                   .contentType = reply.contentType,
                   .delay = reply.delay,
                   .repeated = body->repeated,
                   .repeatCount = body->count,
                   .tail = body->tail};
        wire.headers = reply.headers;
        if (!body->encoding.isEmpty())
            wire.headers.append({"Content-Encoding", body->encoding});
        return wire;
    }
    // A positive trickle sets pieces of one byte with that delay between them; otherwise the piece
    // size is 0.
    return {.status = reply.status,
            .body = reply.body,
            .contentType = reply.contentType,
            .headers = reply.headers,
            .delay = reply.delay,
            .pieceSize = reply.trickle.count() > 0 ? 1 : 0,
            .pieceDelay = reply.trickle,
            .cutShort = reply.cutShort};
}

}  // namespace

StandInBank::StandInBank(Bank::Options options)
    : m_bank(std::move(options)),
      m_leaf(m_authority.issueLeaf({.hosts = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}})),
      m_server(std::make_unique<HttpsServer>(ServedChain{m_leaf, {}}))
{
    // The address comes from the running server, so the server has to exist first.
    m_bank.setOwnAddress(m_server->url("").toString(QUrl::StripTrailingSlash));
    const auto answer = [this](const ReceivedRequest &request) { return toWire(m_bank.handle(fromWire(request))); };
    QStringList paths = Bank::paths();
    paths << "/flow/" + m_bank.appChannelPath();
    for (const QString &path : paths)
        m_server->on({}, path.toUtf8(), answer);
}

StandInBank::~StandInBank()
{
    m_bank.stop();  // What is held back would keep the server's threads from ending.
    m_server->stop();
}

}  // namespace kivra::bank
