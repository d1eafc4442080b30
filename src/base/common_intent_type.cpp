/*
 * Turns a standing request into its two-digit code or its Chinese title.
 */
#include "base/common_intent_type.h"

namespace kivra {

QString codeOf(CommonIntentType type)
{
    // Pads with a zero: 3 becomes "03", while 11 stays "11".
    return QString::number(static_cast<int>(type)).rightJustified(2, '0');
}

QString titleOf(CommonIntentType type)
{
    using enum CommonIntentType;
    switch (type) {
    case type01:
        return "個人資料運用告知聲明";
    case type02:
        return "想知道我能幫你什麼嗎";
    case type03:
        return "看更多功能";
    case type11:
        return "主打優惠";
    case type12:
        return "消費分期";
    case type13:
        return "常用功能";
    case type14:
        return "消費明細";
    case type15:
        return "可用額度";
    case type16:
        return "服務據點";
    }
    // Reached only by a value outside the enumeration, which gets an empty title.
    return {};
}

}  // namespace kivra
