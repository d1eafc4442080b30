#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace kivra {

/// The forms of the sheet, each with the widget that opens it and the family of forms that shows it. The widgets,
/// and what else opens a kind, are listed in form_kind.cpp; each family names the kinds that it shows in its own
/// folder.
enum class FormKind {
    AccountList,            ///< "doAccountList": choice lists.
    AgreedAccount,          ///< "doCommonAccountList": choice lists.
    Transaction,            ///< "doCheckCode": text entry.
    PopularStock,           ///< "doPopularShare" and the four other stock lists: read-only lists.
    AccountEnter,           ///< "doEnterAccountAndBankCode": account entry.
    TransactionType,        ///< "selectPurposes": choice lists.
    CreditCardBill,         ///< No widget, a credit bill record: read-only lists.
    ModifyEmail,            ///< "doInputEmail": text entry.
    SelectMyAccount,        ///< "doSelectMyAccount": choice lists.
    Notice,                 ///< "doNotice", once its page is measured: consent.
    MultipleNoticeboard,    ///< "doMultipleNoticeboard", once its pages are measured: consent.
    Installment,            ///< "doInstallment": choice lists.
    BeginAgentComponent,    ///< "doToAgentComponent": agent.
    EndAgentComponent,      ///< "doSurvey": agent.
    SendedRank,             ///< No widget, the survey's answer: agent.
    ExAnnotation,           ///< No widget, a note's page opened from the transcript: consent.
    VoiceCommand,           ///< "doVoiceCommand": read-only lists.
    NoticeBoard,            ///< "doNoticeboard", once its page is measured: consent.
    ForexATM,               ///< "doForexATM": read-only lists.
    OpenCardData,           ///< "doOpenCardData": card entry.
    OneCardCVC,             ///< "doOneCardCVC": card entry.
    EmailOTP,               ///< "doEmailVerify": e-mail code.
    UploadMultiCredLimit,   ///< "doUploadMultiCredLimit": upload.
    TrustAccountOpen,       ///< "doTrustAccountOpen": trust account.
    EmbeddedWebpage,        ///< "doEmbeddedWebpage": document.
    SelectQXVBranch,        ///< "doSelectQXVBranch": branch.
    NoticeWithoutCheckbox,  ///< "doNoticeWithoutCheckbox", once its page is measured: consent.
    PDFViewer,              ///< "doPDFViewer": document.
    SimilarAccount,         ///< No widget: choice lists.
};

/// When a widget's form opens.
enum class FormOpening {
    atOnce,
    afterMeasuring,      ///< Once the page of its notice, the record's `annoText`, is measured.
    afterMeasuringEach,  ///< Once the page of each of its `noticeContentList` is measured; it shows them all.
};

/// What opens a kind, when no widget does.
enum class FormOpener {
    widget,        ///< One of the row's texts.
    creditBill,    ///< A record of a month's credit-card bill.
    tappedNotice,  ///< A notice of the transcript, tapped.
};

/// One row of the table of form kinds: the texts of the widgets that open a kind, and when it opens.
struct FormKindRow {
    FormKind kind{};
    std::initializer_list<std::string_view> widgets;
    FormOpening opening = FormOpening::atOnce;
    FormOpener openedBy = FormOpener::widget;
};

/// The kind that a widget opens, by the widget's exact text; none for a widget that opens no form.
const FormKindRow *formKindOf(const QString &widget);

/// The kind that opens on an occasion other than a widget.
const FormKindRow *formKindOf(FormOpener opener);

/// The kind's own name, for console lines and failures; empty for a value that names no kind, which ends the kinds
/// when they are counted from the first.
std::string_view formKindName(FormKind kind);

}  // namespace kivra
