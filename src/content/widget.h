#pragma once

#include <QString>

#include <optional>

namespace kivra {

/// A command that makes the chat act, mostly by opening a form, in place of showing a bubble. Each is named by its
/// text.
enum class Widget {
    doPopularShare,
    doRegularPolicy,
    doRegular19Policy,
    doRegular52Query,
    doSelectSearchComp,
    doCheckCode,
    doAccountList,
    doEnterAccountAndBankCode,
    doCommonAccountList,
    selectPurposes,
    doInputEmail,
    doSelectMyAccount,
    doNotice,
    doMultipleNoticeboard,
    doLocateCheck,
    doInstallment,
    doToAgentComponent,
    doSurvey,
    doVoiceCommand,
    doNoticeboard,
    doForexATM,
    doOpenCardData,
    doOneCardCVC,
    doLoading,
    doCloseLoading,
    doInitNotify,
    doKeyinNickname,
    doUpdateNickname,
    doCipNotify,
    doEmailVerify,
    doUploadMultiCredLimit,
    doTrustAccountOpen,
    doEmbeddedWebpage,
    doSelectQXVBranch,
    doNoticeWithoutCheckbox,
    doPDFViewer,
    doPrizeDraw,
};

/// The command with exactly this text.
std::optional<Widget> widgetOf(const std::optional<QString> &text);

QString rawValue(Widget widget);

}  // namespace kivra
