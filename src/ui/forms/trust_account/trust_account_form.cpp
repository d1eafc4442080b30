/*
 * Runs a three-page application: details, a list of notices, and the document of one notice. All
 * three pages are built at once by buildRows, and showPage switches between them by visibility, so
 * their widgets keep their contents. Answers collect in m_param and ticks in m_notices, both
 * filled from the content by the constructor. submit and close move along the pages and return an
 * answer only from the notice list or on a real close. Changes to the answers, ticks or page emit
 * chromeChanged, because chrome() derives the buttons' titles and enabled state from them.
 */
#include "ui/forms/trust_account/trust_account_form.h"

#include "conversation/form_services.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/forms/document/document_view.h"
#include "ui/forms/drop_down/drop_down_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/image_view.h"
#include "ui/kit/label.h"
#include "ui/kit/scroll_view.h"
#include "ui/kit/text_field.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;
using Type = DorvelBasicData::TypeModel;

namespace {
constexpr int headerHeight = 90;

QWidget *stepPicture(const QString &name)
{
    auto *header = new QWidget;
    header->setFixedHeight(headerHeight);
    auto *layout = new QHBoxLayout(header);
    auto *picture = new ImageView(Image::named(name));
    picture->setFixedSize(280, 42);
    // The spoken text depends on the last character of the picture's name, so a name that does not
    // end in 1 is announced as the second step.
    picture->setAccessibleName(name.endsWith('1') ? "步驟一：填寫基本資料" : "步驟二：閱讀並同意聲明事項");
    layout->addWidget(picture, 0, Qt::AlignCenter);
    return header;
}

QString captionOf(const std::optional<Type> &type)
{
    return type ? orEmpty(type->labelTitle) : QString();
}

/// Wraps the chips of a multiple choice onto lines, from the left.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~FlowLayout() override
    {
        // A layout owns its items and has to delete them itself. The chips are not touched by
        // this, since their parent widget owns them.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem *item) override { m_items << item; }
    int count() const override { return int(m_items.size()); }
    // QLayout expects a null pointer for an index out of range, and value() gives that where
    // operator[] would not be allowed.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // Before the first layout pass the geometry has no width, so 327 stands in to give a
        // usable first height. The minimum width is 0 because the lines can break to fit.
        return {0, heightForWidth(geometry().width() > 0 ? geometry().width() : 327)};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        // The base class stores the rectangle that geometry() returns, and minimumSize reads its
        // width from there.
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // Measures and places with the same loop, so the height promised by heightForWidth matches the
    // layout that setGeometry makes. With a width of 327 and four chips of 100 by 40, three fit at
    // x 0, 108 and 216. The fourth would end at 424, so it moves to y 48, and the result is 88.
    int place(const QRect &rect, bool apply) const
    {
        constexpr int spacing = 8;
        int x = rect.x();
        int y = rect.y();
        int lineHeight = 0;
        for (QLayoutItem *item : m_items) {
            const QSize size = item->sizeHint();
            // The first test keeps a chip wider than the whole line from wrapping, which would
            // only leave an empty line above it. QRect::right() is one less than x plus width,
            // hence the added 1.
            if (x > rect.x() && x + size.width() > rect.right() + 1) {
                x = rect.x();
                y += lineHeight + spacing;
                lineHeight = 0;
            }
            if (apply)
                item->setGeometry({QPoint(x, y), size});
            x += size.width() + spacing;
            lineHeight = qMax(lineHeight, size.height());
        }
        // Adds the last line, which the loop has not yet counted in y. With no items the result is
        // 0.
        return y + lineHeight - rect.y();
    }

    QList<QLayoutItem *> m_items;
};
}  // namespace

TrustAccountForm::TrustAccountForm(ViewType viewType) : FormController(std::move(viewType))
{
    // The bank's preset answers, once: moving between pages or a new layout keeps what the customer changed.
    const DorvelBasicData data = content().basicData ? *content().basicData : DorvelBasicData();
    // The content gives one value for both choices: its first character is the industry and the
    // whole of it the sub-industry. A value of "A03" presets "A" and "A03".
    if (data.industry && data.industry->value) {
        m_param.industry = data.industry->value->left(1);
        m_param.subIndustry = data.industry->value;
    }
    m_param.position = data.position ? data.position->value : std::nullopt;
    m_param.company = data.company ? data.company->value : std::nullopt;
    m_param.yearIncome = data.yearIncome ? data.yearIncome->value : std::nullopt;
    // Empty parts are skipped, so "1,,3" gives two entries and an empty string gives none.
    if (data.fundsSource && data.fundsSource->values)
        m_param.fundsSource = data.fundsSource->values->split(',', Qt::SkipEmptyParts);
    m_param.otherValue = data.fundsSource && data.fundsSource->other ? data.fundsSource->other->value : std::nullopt;
    // The form works on its own copy, which takes the ticks and the fetched documents while
    // content() stays as it came.
    m_notices = content().noticeContentList.value_or(QList<DorvelNoticeContent>());
}

bool TrustAccountForm::allMustChecked() const
{
    // Both flags may be unset. A notice without mustCheck counts as optional, and one without
    // isChecked as not ticked. An empty list passes.
    return std::ranges::all_of(m_notices, [](const DorvelNoticeContent &notice) {
        return notice.mustCheck != true || notice.isChecked == true;
    });
}

bool TrustAccountForm::allChecked() const
{
    // Unlike allMustChecked, this counts the optional notices too. It does not hold back the
    // submit button and only fills allAgree in the answer.
    return std::ranges::all_of(m_notices, [](const DorvelNoticeContent &notice) { return notice.isChecked == true; });
}

FormChrome TrustAccountForm::chrome() const
{
    FormChrome chrome;
    chrome.title = orEmpty(content().contentTitle);
    switch (m_page) {
    case Page::info:
        chrome.submitTitle = "下一步";
        chrome.submitEnabled = !m_param.isValidationEmpty();
        break;
    case Page::noticeList:
        chrome.leftTitle = "上一步";
        chrome.submitTitle = "送出";
        chrome.submitEnabled = allMustChecked();
        break;
    case Page::noticeContent:
        chrome.showsClose = false;
        chrome.leftTitle = "返回";
        chrome.submitTitle = "同意";
        // A notice already accepted can be confirmed again at once. Otherwise the button waits
        // until the document has been read to its end.
        chrome.submitEnabled = m_openNotice && (m_notices[*m_openNotice].isChecked == true ||
                                                (m_document && m_document->hasReachedTheEnd()));
        break;
    }
    return chrome;
}

QList<TrustAccountForm::Item> TrustAccountForm::items(Choice choice) const
{
    const DorvelBasicData data = content().basicData ? *content().basicData : DorvelBasicData();
    QList<Item> found;
    const auto industries = data.industry ? data.industry->itemList.value_or(QList<DorvelBasicData::ItemListModel>())
                                          : QList<DorvelBasicData::ItemListModel>();
    // With no industry chosen, nothing is found and subItems stays empty, so the sub-industry and
    // position lists are empty as well.
    const auto industryItem = std::ranges::find_if(
        industries, [&](const auto &item) { return m_param.industry && item.value == m_param.industry; });
    QList<DorvelBasicData::SubItemListModel> subItems;
    if (industryItem != industries.end())
        subItems = industryItem->subItemList.value_or(QList<DorvelBasicData::SubItemListModel>());
    switch (choice) {
    case industry:
        for (const auto &item : industries)
            found.append({orEmpty(item.title), orEmpty(item.value)});
        break;
    case subIndustry:
        for (const auto &item : subItems)
            found.append({orEmpty(item.title), orEmpty(item.value)});
        break;
    case position: {
        // Positions hang below the chosen sub-industry, which is searched only within the chosen
        // industry. A sub-industry left over from another industry would therefore offer no
        // positions.
        const auto sub = std::ranges::find_if(
            subItems, [&](const auto &item) { return m_param.subIndustry && item.value == m_param.subIndustry; });
        if (sub != subItems.end()) {
            for (const auto &item : sub->positionList.value_or(QList<DorvelBasicData::PositionListModel>()))
                found.append({orEmpty(item.title), orEmpty(item.value)});
        }
        break;
    }
    case yearIncome:
        for (const auto &item : data.yearIncome
                                    ? data.yearIncome->itemList.value_or(QList<DorvelBasicData::ItemListModel>())
                                    : QList<DorvelBasicData::ItemListModel>())
            found.append({orEmpty(item.title), orEmpty(item.value)});
        break;
    }
    return found;
}

void TrustAccountForm::buildRows(QVBoxLayout *rows, QWidget *table)
{
    m_table = table;
    const DorvelBasicData data = content().basicData ? *content().basicData : DorvelBasicData();

    m_infoPage = new QWidget;
    auto *infoLayout = new QVBoxLayout(m_infoPage);
    infoLayout->setContentsMargins(0, 0, 0, 24);
    infoLayout->setSpacing(0);
    infoLayout->addWidget(stepPicture("trustAccount_step1"));
    auto *title = paragraph(orEmpty(data.basicTitle), fonts::bodyL());
    title->setContentsMargins(24, 0, 24, 0);
    infoLayout->addWidget(title);
    m_choices = new DropDownFields(infoLayout, this);
    QList<QWidget *> choiceRows;
    // The sub-industry comes without a caption of its own; a box without one would leave the customer guessing.
    const QString subIndustryCaption = "行業細項";
    // The order must be that of the Choice values, because those values index choiceRows here and
    // number the fields in m_choices everywhere else.
    for (const QString &caption :
         {captionOf(data.industry), subIndustryCaption, captionOf(data.position), captionOf(data.yearIncome)})
        choiceRows << m_choices->addField(caption);
    infoLayout->addWidget(choiceRows[industry]);
    infoLayout->addWidget(choiceRows[subIndustry]);
    infoLayout->addWidget(choiceRows[position]);
    m_company = new TextField("請輸入");
    m_company->setAccessibleName(captionOf(data.company).isEmpty() ? "公司名稱" : captionOf(data.company));
    m_company->setFixedHeight(TextField::standardHeight);
    // The text is set before textChanged is connected further down, so filling in the preset does
    // not write it back into m_param.
    m_company->setText(orEmpty(m_param.company));
    infoLayout->addWidget(captioned(captionOf(data.company), m_company));
    // The income row is added after the company field, so the order on screen differs from the
    // order in which the choices were created. The field numbers are not affected.
    infoLayout->addWidget(choiceRows[yearIncome]);

    auto *funds = new QWidget;
    auto *fundsLayout = new QVBoxLayout(funds);
    fundsLayout->setContentsMargins(24, 16, 24, 0);
    fundsLayout->setSpacing(8);
    fundsLayout->addWidget(new Label(captionOf(data.fundsSource), fonts::bodyR()));
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips);
    for (const auto &item : data.fundsSource
                                ? data.fundsSource->itemList.value_or(QList<DorvelBasicData::ItemListModel>())
                                : QList<DorvelBasicData::ItemListModel>()) {
        auto *chip = new Button(orEmpty(item.title));
        chip->setTitleFont(fonts::bodyM());
        chip->setLook({palette::Text::gray1, palette::white, palette::Contents::disable});
        chip->setCheckedLook({palette::Text::primary, palette::Contents::green1, palette::clear});
        chip->setCornerRadius(20);
        chip->setFixedHeight(40);
        chip->setContentsMargins(16, 0, 16, 0);
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setChecked(m_param.fundsSource.contains(orEmpty(item.value)));
        // The handler outlives this function's local data, so it captures its own copy of the
        // value rather than the loop's reference.
        const QString value = orEmpty(item.value);
        chip->addTouchUpInside([this, chip, value] {
            // The new state is worked out from m_param and not from the button, so the chip
            // follows the stored answer.
            const bool chosen = !m_param.fundsSource.contains(value);
            chip->setChecked(chosen);
            toggleFunds(value, chosen);
        });
        flow->addWidget(chip);
        m_fundButtons << chip;
    }
    fundsLayout->addWidget(chips);
    infoLayout->addWidget(funds);
    const QString otherLabel = data.fundsSource && data.fundsSource->other
                                   ? data.fundsSource->other->displayLabel.value_or("請輸入")
                                   : QString("請輸入");
    m_other = new TextField(otherLabel);
    m_other->setAccessibleName(otherLabel);
    m_other->setFixedHeight(TextField::standardHeight);
    m_other->setText(orEmpty(m_param.otherValue));
    auto *otherRow = new QWidget;
    auto *otherLayout = new QVBoxLayout(otherRow);
    otherLayout->setContentsMargins(24, 8, 24, 0);
    otherLayout->addWidget(m_other);
    infoLayout->addWidget(otherRow);
    rows->addWidget(m_infoPage);

    // Each field writes only its own answer, so typing goes on whatever else is chosen meanwhile.
    connect(m_company, &QLineEdit::textChanged, this, [this] {
        m_param.company = m_company->text();
        emit chromeChanged();
    });
    connect(m_other, &QLineEdit::textChanged, this, [this] {
        m_param.otherValue = m_other->text();
        emit chromeChanged();
    });
    // Starting to type in either field closes an open drop-down list.
    for (TextField *field : {m_company, m_other})
        connect(field, &TextField::editingBegan, m_choices, &DropDownFields::close);
    // The titles are gathered at each tap, since the lists for sub-industry and position change
    // with the choices above them.
    connect(m_choices, &DropDownFields::tapped, this, [this](int field) {
        QStringList titles;
        for (const Item &item : items(Choice(field)))
            titles << item.title;
        m_choices->toggle(field, titles);
    });
    // The index refers to the titles gathered on the tap. items() gives the same list again as
    // long as m_param has not changed in between, and an index out of range yields an empty value.
    connect(m_choices, &DropDownFields::chosen, this,
            [this](int field, int index) { choose(Choice(field), items(Choice(field)).value(index).value); });

    m_noticePage = new QWidget;
    auto *noticeLayout = new QVBoxLayout(m_noticePage);
    noticeLayout->setContentsMargins(0, 0, 0, 24);
    noticeLayout->setSpacing(0);
    noticeLayout->addWidget(stepPicture("trustAccount_step2"));
    auto *heading = new Label("請詳閱並同意以下聲明事項：", fonts::bodyM());
    heading->setContentsMargins(24, 0, 24, 8);
    noticeLayout->addWidget(heading);
    m_noticeRows = new QWidget;
    new QVBoxLayout(m_noticeRows);
    m_noticeRows->layout()->setContentsMargins(0, 0, 0, 0);
    m_noticeRows->layout()->setSpacing(0);
    noticeLayout->addWidget(m_noticeRows);
    // Needs the layout that was just given to m_noticeRows, because buildNoticeRows fetches it and
    // casts it without a check.
    buildNoticeRows();
    m_noticePage->hide();
    rows->addWidget(m_noticePage);

    m_document = new DocumentView;
    m_document->setFixedHeight(qRound(CustomTableLayout::tableViewHeight()));
    m_document->hide();
    rows->addWidget(m_document);
    // Reaching the end of the document changes what chrome() returns, so the signal is passed
    // straight on.
    connect(m_document, &DocumentView::readToTheEnd, this, &FormController::chromeChanged);
    // Comes last because it writes the preset choices into the boxes and announces the chrome,
    // which needs the widgets to exist.
    refreshChoices();
}

void TrustAccountForm::buildNoticeRows()
{
    auto *layout = static_cast<QVBoxLayout *>(m_noticeRows->layout());
    for (int index = 0; index < m_notices.size(); ++index) {
        const DorvelNoticeContent &notice = m_notices[index];
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(24, 12, 24, 12);
        line->setSpacing(12);
        Button *check = Button::withImage("common_checkbox_off", "同意 " + orEmpty(notice.noticeTitle));
        check->setFixedSize(32, 32);
        check->setFocusPolicy(Qt::StrongFocus);
        check->setImage(Image::named(notice.isChecked == true ? "common_checkbox_on" : "common_checkbox_off"));
        // Unticking needs no reading, and an optional notice can be ticked here directly. The
        // index is captured so that the handler looks up the notice's present state on each touch.
        check->addTouchUpInside([this, index] {
            const DorvelNoticeContent &item = m_notices[index];
            // A notice that must be read opens rather than being ticked unread.
            if (item.isChecked != true && item.mustCheck == true)
                openNotice(index);
            else
                setChecked(index, item.isChecked != true);
        });
        m_noticeChecks << check;
        line->addWidget(check, 0, Qt::AlignTop);
        auto *texts = new ChoiceRow(ChoiceRow::Mark::none);
        texts->layout()->setContentsMargins(0, 0, 0, 0);
        texts->body()->addWidget(paragraph(orEmpty(notice.noticeTitle), fonts::bodyL()));
        if (!orEmpty(notice.display).isEmpty())
            texts->body()->addWidget(paragraph(*notice.display, fonts::footNoteR(), palette::Text::error));
        texts->setAccessibleName(orEmpty(notice.noticeTitle));
        texts->setAccessibleDescription("開啟文件");
        texts->addTouchUpInside([this, index] { openNotice(index); });
        line->addWidget(texts, 1);
        layout->addWidget(row);
        if (index + 1 < m_notices.size())
            layout->addWidget(separatorLine());
    }
}

// Changes the stored tick, the picture and the spoken state together, so ticks should be changed
// through here and not in m_notices alone.
void TrustAccountForm::setChecked(int notice, bool checked)
{
    m_notices[notice].isChecked = checked;
    m_noticeChecks[notice]->setImage(Image::named(checked ? "common_checkbox_on" : "common_checkbox_off"));
    m_noticeChecks[notice]->setAccessibleDescription(checked ? "已勾選" : "未勾選");
    emit chromeChanged();
}

void TrustAccountForm::openNotice(int notice)
{
    m_openNotice = notice;
    // The offset is noted while the list is still showing, because showPage scrolls to the top for
    // the document. Returning to the list restores it.
    if (auto *scroll = qobject_cast<ScrollView *>(m_table->parentWidget()))
        m_listOffset = scroll->offset();
    const DorvelNoticeContent &item = m_notices[notice];
    // Nothing is fetched when the text or the file is already at hand, or when there are no
    // services to ask.
    if (!orEmpty(item.noticeContent).isEmpty() || !orEmpty(item.noticeFileApi).isEmpty() || !services()) {
        showDocument();
        return;
    }
    services()->requestGetDocumentFile(orEmpty(item.noticeFile), this, [this, notice](const auto &reply) {
        // The fetched file is kept in the notice, so opening it again needs no new request. A
        // failed reply stores nothing, and the next opening asks again.
        if (reply && reply->code == 0 && !reply->msg.isEmpty())
            m_notices[notice].noticeFileApi = reply->msg;
        // If another notice has been opened meanwhile, this reply is only stored. Showing it would
        // put the document of the wrong notice on the page.
        if (m_openNotice == notice)
            showDocument();
    });
}

void TrustAccountForm::showDocument()
{
    // m_openNotice must be set. Both ways here, direct and through the reply, make sure of that
    // first.
    const DorvelNoticeContent &item = m_notices[*m_openNotice];
    if (!orEmpty(item.noticeContent).isEmpty()) {
        m_document->showHtml(*item.noticeContent);
    } else {
        // The bank sends a document as a PDF in base64; one that is plainly a page of HTML is shown as such.
        const QString document = orEmpty(item.noticeFileApi);
        // Base64 has no '<' among its characters, so this test cannot mistake an encoded PDF for
        // HTML.
        if (document.trimmed().startsWith('<'))
            m_document->showHtml(document);
        else
            m_document->showPdf(document);
    }
    showPage(Page::noticeContent);
}

void TrustAccountForm::showPage(Page page)
{
    // An open drop-down list belongs to the details page and must not stay over another one.
    m_choices->close();
    m_page = page;
    m_infoPage->setVisible(page == Page::info);
    m_noticePage->setVisible(page == Page::noticeList);
    m_document->setVisible(page == Page::noticeContent);
    auto *scroll = qobject_cast<ScrollView *>(m_table->parentWidget());
    if (scroll) {
        const int offset = page == Page::noticeList ? m_listOffset : 0;
        // The offset is chosen now, but the scrolling is handed to defer. Page visibility has only
        // just changed, and Qt layouts take up such changes later, when the event loop runs.
        defer(this, [scroll, offset] { scroll->scrollTo(offset); });
    }
    if (page == Page::noticeContent) {
        m_document->setFocus();
    } else if (page == Page::noticeList && !m_noticeChecks.isEmpty()) {
        // Coming back from a document returns the focus to that notice's check box. On arrival
        // from the details page, m_openNotice is empty and the first box gets it.
        m_noticeChecks[m_openNotice.value_or(0)]->setFocus();
    }
    emit chromeChanged();
}

Button *TrustAccountForm::choiceBox(Choice choice) const
{
    return m_choices->field(choice);
}

DropDownList *TrustAccountForm::list() const
{
    return m_choices->list();
}

void TrustAccountForm::choose(Choice choice, const QString &value)
{
    // A changed choice empties the choices that depend on it.
    switch (choice) {
    case industry:
        m_param.industry = value;
        // The dependent answers become empty strings rather than unset values. This happens even
        // when the same industry is picked again.
        m_param.subIndustry = QString();
        m_param.position = QString();
        break;
    case subIndustry:
        m_param.subIndustry = value;
        m_param.position = QString();
        break;
    case position:
        m_param.position = value;
        break;
    case yearIncome:
        m_param.yearIncome = value;
        break;
    }
    refreshChoices();
}

void TrustAccountForm::refreshChoices()
{
    // Both lists follow the order of the Choice values, which index them in the loop below.
    const QList<std::optional<QString>> values{m_param.industry, m_param.subIndustry, m_param.position,
                                               m_param.yearIncome};
    const QStringList names{"行業類別", "行業細項", "職位", "年收入"};
    for (const Choice choice : {industry, subIndustry, position, yearIncome}) {
        QString shown;
        // The stored value is translated back into its title through the current list. When no
        // item matches, the title stays empty.
        for (const Item &item : items(choice)) {
            if (values[choice] && item.value == *values[choice])
                shown = item.title;
        }
        setDropDownChoice(m_choices->field(choice), names[choice], shown, "請選擇");
    }
    emit chromeChanged();
}

void TrustAccountForm::toggleFunds(const QString &value, bool isChosen)
{
    // Removing first means that a value is never held twice. A new choice goes to the end, so the
    // list follows the order of touching until submit sorts a copy.
    m_param.fundsSource.removeAll(value);
    if (isChosen)
        m_param.fundsSource.append(value);
    emit chromeChanged();
}

std::optional<FormAnswer> TrustAccountForm::submit()
{
    const DorvelContent &c = content();
    switch (m_page) {
    case Page::info:
        // Going forward from the details starts the notice list afresh, at the top and with the
        // focus on the first box. The ticks themselves are kept.
        m_openNotice.reset();
        m_listOffset = 0;
        showPage(Page::noticeList);
        return std::nullopt;
    case Page::noticeList: {
        // The sorting, the intents and allAgree go into a copy, so m_param keeps just what the
        // customer entered.
        P::TrustAccountOpen answer = m_param;
        answer.sortFundsSource();
        answer.intent = orEmpty(c.intent);
        answer.secondBotIntent = orEmpty(c.secondBotIntent);
        answer.allAgree = allChecked();
        return FormAnswer::send(c.textMessage, SendMsgParamType::common(answer));
    }
    case Page::noticeContent:
        // Agreeing on the document page is what ticks a required notice. The customer then returns
        // to the list, and nothing is sent yet.
        if (m_openNotice)
            setChecked(*m_openNotice, true);
        showPage(Page::noticeList);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<FormAnswer> TrustAccountForm::close(CloseButton button)
{
    // The left button steps back one page and never sends. Leaving a document this way does not
    // tick its notice, and on the details page the button has no effect.
    if (button == CloseButton::left) {
        if (m_page == Page::noticeContent)
            showPage(Page::noticeList);
        else if (m_page == Page::noticeList)
            showPage(Page::info);
        return std::nullopt;
    }
    const DorvelContent &c = content();
    // A real close sends only the two close intents. The details and ticks entered so far are not
    // part of it.
    return FormAnswer::send(c.closeTextMessage, SendMsgParamType::common(P::CommonIntent{
                                                    orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent)}));
}

const FormFamily trustAccountFamily{{FormKind::TrustAccountOpen}, makeForm<TrustAccountForm>};

}  // namespace kivra
