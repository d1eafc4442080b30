/*
 * Declares a form that keeps its answers, its notices and the current page as members, while the
 * widget pointers stay null until buildRows fills them. The accessors expose this state for
 * reading, and changes go through the private methods, which also announce the new chrome.
 */
#pragma once

#include "ui/forms/form_controller.h"

namespace kivra {

class Button;
class DocumentView;
class DropDownFields;
class DropDownList;
class TextField;

/// Opening a trust account (`TrustAccountOpen`) in three pages: the customer's details, the notices to accept, and
/// one notice's document. Each page's fields stay while the customer moves between pages.
class TrustAccountForm : public FormController {
    Q_OBJECT

public:
    enum class Page { info, noticeList, noticeContent };
    /// The choices of the details page.
    enum Choice { industry, subIndustry, position, yearIncome };

    explicit TrustAccountForm(ViewType viewType);

    FormChrome chrome() const override;
    void buildRows(QVBoxLayout *rows, QWidget *table) override;
    std::optional<FormAnswer> submit() override;
    std::optional<FormAnswer> close(CloseButton button) override;

    Page page() const { return m_page; }
    // The answers as entered so far. The intents and allAgree are added only to the copy that
    // submit sends.
    const TransferSendMsg::Parameters::TrustAccountOpen &answer() const { return m_param; }
    const QList<DorvelNoticeContent> &notices() const { return m_notices; }
    // Needs buildRows to have run, as does list(), since both go through m_choices.
    Button *choiceBox(Choice choice) const;
    TextField *companyField() const { return m_company; }
    TextField *otherField() const { return m_other; }
    DropDownList *list() const;
    DocumentView *document() const { return m_document; }

private:
    // One entry of a drop-down list: the title is shown, and the value is stored in the answer.
    struct Item {
        QString title;
        QString value;
    };
    QList<Item> items(Choice choice) const;
    bool allMustChecked() const;
    bool allChecked() const;
    void showPage(Page page);
    void choose(Choice choice, const QString &value);
    void refreshChoices();
    void toggleFunds(const QString &value, bool isChosen);
    void buildNoticeRows();
    void setChecked(int notice, bool checked);
    void openNotice(int notice);
    void showDocument();

    TransferSendMsg::Parameters::TrustAccountOpen m_param;
    QList<DorvelNoticeContent> m_notices;
    Page m_page = Page::info;
    // Stays set after the return to the list, so that the focus can go back to the same notice.
    // Submitting the details page clears it.
    std::optional<int> m_openNotice;
    // Where the notice list was scrolled to when a document was opened.
    int m_listOffset = 0;

    // Given to buildRows by the caller. Its parent is tested for being a ScrollView before any
    // scrolling.
    QWidget *m_table = nullptr;
    QWidget *m_infoPage = nullptr;
    QWidget *m_noticePage = nullptr;
    QWidget *m_noticeRows = nullptr;
    DocumentView *m_document = nullptr;
    DropDownFields *m_choices = nullptr;
    TextField *m_company = nullptr;
    TextField *m_other = nullptr;
    QList<Button *> m_fundButtons;
    QList<Button *> m_noticeChecks;
};

/// The application for a trust account.
extern const FormFamily trustAccountFamily;

}  // namespace kivra
