/*
 * Converts between commands and their texts by position: the index of a text in `widgetTexts` is
 * the number of its enumerator. `widgetOf` searches the table and casts the index, and `rawValue`
 * indexes it directly, so both depend on the two lists having the same order.
 */
#include "content/widget.h"

#include <array>

namespace kivra {

namespace {

/// In the order of the enumeration.
constexpr std::array widgetTexts{"doPopularShare",
                                 "doRegularPolicy",
                                 "doRegular19Policy",
                                 "doRegular52Query",
                                 "doSelectSearchComp",
                                 "doCheckCode",
                                 "doAccountList",
                                 "doEnterAccountAndBankCode",
                                 "doCommonAccountList",
                                 "selectPurposes",
                                 "doInputEmail",
                                 "doSelectMyAccount",
                                 "doNotice",
                                 "doMultipleNoticeboard",
                                 "doLocateCheck",
                                 "doInstallment",
                                 "doToAgentComponent",
                                 "doSurvey",
                                 "doVoiceCommand",
                                 "doNoticeboard",
                                 "doForexATM",
                                 "doOpenCardData",
                                 "doOneCardCVC",
                                 "doLoading",
                                 "doCloseLoading",
                                 "doInitNotify",
                                 "doKeyinNickname",
                                 "doUpdateNickname",
                                 "doCipNotify",
                                 "doEmailVerify",
                                 "doUploadMultiCredLimit",
                                 "doTrustAccountOpen",
                                 "doEmbeddedWebpage",
                                 "doSelectQXVBranch",
                                 "doNoticeWithoutCheckbox",
                                 "doPDFViewer",
                                 "doPrizeDraw"};
// Enumerators count from 0, so the last one, 36, means 37 texts. This compares only the lengths:
// two swapped entries would still compile and name the wrong commands. An enumerator added after
// `doPrizeDraw` has to be named here too, or its lack of a text goes unnoticed.
static_assert(widgetTexts.size() == static_cast<size_t>(Widget::doPrizeDraw) + 1);

}  // namespace

std::optional<Widget> widgetOf(const std::optional<QString> &text)
{
    for (size_t index = 0; index < widgetTexts.size(); ++index) {
        // An absent text equals no entry and ends as nothing, like an unknown one. Case counts:
        // "doCheckCode" matches at index 5, "docheckcode" nowhere.
        if (text == QLatin1String(widgetTexts[index]))
            return static_cast<Widget>(index);
    }
    return std::nullopt;
}

QString rawValue(Widget widget)
{
    // For a number beyond the table, `at` throws instead of reading past its end.
    return widgetTexts.at(static_cast<size_t>(widget));
}

}  // namespace kivra
