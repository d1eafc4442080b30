#pragma once

#include "content/dorvel_content.h"
#include "services/transfer/send_msg_param_type.h"

namespace kivra {

/// What an overlay asks the chat to send: a typed transfer message.
struct OverlayAnswer {
    QString text;
    SendMsgParamType parameter;

    bool operator==(const OverlayAnswer &) const = default;
};

/// The bottom pop-up's answer to one of its two buttons. Both share the record's `userAction`.
OverlayAnswer cipNotifyAnswer(const DorvelContent &record, bool isConfirm);

/// How the nickname dialog leaves.
enum class NickNameExit {
    confirmed,  ///< Changing the name: confirm.
    cancelled,  ///< Changing the name: cancel.
    started,    ///< A first name, confirmed or skipped, then "start chatting".
};

/// The nickname dialog's answer. `isConfirm` tells, for `started`, whether the name was confirmed or skipped; the
/// field's text goes along either way.
OverlayAnswer nickNameAnswer(const DorvelContent &record, NickNameExit exit, const QString &fieldText,
                             bool isConfirm = false);

/// What a typed nickname is worth.
enum class NickNameState { empty, valid, invalid };

inline constexpr qsizetype nickNameLimit = 12;

/// Letters and digits of ASCII and the common CJK ideographs, one or more.
NickNameState nickNameState(const QString &text);

/// The first twelve characters as the customer counts them, so that no emoji or accent is cut in two.
QString clippedNickName(const QString &text);

/// The start step's greeting: every "%s" of the title stands for the name.
QString nickNameGreeting(const DorvelContent &record, const QString &name);

}  // namespace kivra
