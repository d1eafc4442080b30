/*
 * Builds the messages that overlays send from a record, and judges, shortens and inserts
 * nicknames. Texts that the record lacks become empty strings. The nickname dialog passes its
 * field through clippedNickName() and then nickNameState() while the customer types, and calls
 * nickNameAnswer() when it ends.
 */
#include "ui/overlays/overlay_answers.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kivra {

OverlayAnswer cipNotifyAnswer(const DorvelContent &record, bool isConfirm)
{
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QString()); };
    const TransferSendMsg::Parameters::CipNotify answer{
        .intent = text(isConfirm ? record.intent : record.closeIntent),
        .secondBotIntent = text(isConfirm ? record.secondBotIntent : record.closeSecondBotIntent),
        .userAction = text(record.userAction),
        .passing = isConfirm ? record.passing() : record.closePassing(),
    };
    return {text(isConfirm ? record.textMessage : record.closeTextMessage), SendMsgParamType::cipNotify(answer)};
}

OverlayAnswer nickNameAnswer(const DorvelContent &record, NickNameExit exit, const QString &fieldText, bool isConfirm)
{
    const auto text = [](const std::optional<QString> &value) { return value.value_or(QString()); };
    TransferSendMsg::Parameters::NickName answer;
    // A cancelled change drops the typed text: nickname and sendType keep their defaults.
    if (exit == NickNameExit::cancelled) {
        answer.intent = text(record.closeIntent);
        answer.secondBotIntent = text(record.closeSecondBotIntent);
        answer.passing = record.closePassing();
        return {text(record.closeTextMessage), SendMsgParamType::nickName(answer)};
    }
    answer.intent = text(record.intent);
    answer.secondBotIntent = text(record.secondBotIntent);
    answer.nickname = fieldText;
    answer.passing = record.passing();
    // Only a first naming sets sendType; a confirmed change leaves it at its default.
    if (exit == NickNameExit::started)
        answer.sendType = isConfirm ? "1" : "2";
    return {text(record.textMessage), SendMsgParamType::nickName(answer)};
}

NickNameState nickNameState(const QString &text)
{
    // The anchors demand that the whole text fits, and unlike `$`, `\z` accepts no trailing line
    // break. "小明7" is valid, "a b" is not because of the space.
    static const QRegularExpression allowed(QStringLiteral("\\A[A-Za-z0-9\\x{4E00}-\\x{9FA5}]+\\z"));
    if (text.isEmpty())
        return NickNameState::empty;
    return allowed.match(text).hasMatch() ? NickNameState::valid : NickNameState::invalid;
}

QString clippedNickName(const QString &text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (characters.toNextBoundary() >= 0) {
        // Counts graphemes, while position() counts UTF-16 units. Thirteen emoji of two units each
        // are cut at unit 24, after the twelfth.
        if (++count == nickNameLimit)
            return text.left(characters.position());
    }
    return text;
}

QString nickNameGreeting(const DorvelContent &record, const QString &name)
{
    return record.title.value_or(QString()).replace(QStringLiteral("%s"), name);
}

}  // namespace kivra
