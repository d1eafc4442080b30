/*
 * Shows two lists without a submit button, the ATM places and a month's card bill, and picks the
 * title, height, rows and closing answer by the form's kind. Rows are built once from the content,
 * where an absent field becomes empty text and an absent list gives no rows. Leaving the form
 * either sends the closing intents, for ATM places that carry both, or closes plainly. The map
 * link check and the balance formatting are free functions, so other forms can use them too.
 */
#include "ui/forms/read_only_lists/read_only_list_form.h"

#include "platform/platform.h"
#include "ui/forms/choice_lists/choice_row.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/kit/text_attributes.h"

#include <QBoxLayout>

namespace kivra {

namespace P = TransferSendMsg::Parameters;
using answer::orEmpty;
using Kind = ViewType::Kind;

namespace {
// The ATM row and the bill subtitle take their heights as minimums, so longer text can make them
// grow. The balance header takes its height as fixed.
constexpr int atmRowHeight = 112;
constexpr int billHeaderHeight = 100;
constexpr int billSubtitleHeight = 70;

bool showsBalance(const DorvelContent &content)
{
    // An absent flag counts as no balance. The test is for a capital Y anywhere in the text, so
    // "Y" shows the balance while "N" and "y" do not.
    return content.showTwd.value_or(QString()).contains('Y');
}

// Only the right widget has a stretch factor, so it takes the spare width and the left one stays
// near its own size. The row has no parent until the caller adds it to a layout.
QWidget *twoColumns(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(left);
    layout->addWidget(right, 1);
    return row;
}
}  // namespace

std::optional<QUrl> mapAddress(const QString &link)
{
    // The tolerant reading keeps what is already percent-encoded and encodes the rest, so nothing is encoded twice.
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    // QUrl gives the scheme in lower case, so a link written with "HTTPS" passes as well. A link
    // without a scheme or without a host is refused, and so is any other scheme, because the
    // result goes straight to the platform's opener.
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString formatBalance(QString balance)
{
    // With "NT$500" the sign is at 2 and the space goes in at 3, giving "NT$ 500". Without a
    // dollar sign indexOf returns -1 and the text comes back unchanged.
    if (const qsizetype dollar = balance.indexOf('$'); dollar >= 0)
        balance.insert(dollar + 1, ' ');
    return balance;
}

ReadOnlyListForm::ReadOnlyListForm(ViewType viewType) : FormController(std::move(viewType)) {}

FormChrome ReadOnlyListForm::chrome() const
{
    FormChrome chrome;
    // With no submit title and no bottom height, the close button is the way out of the form.
    chrome.submitTitle.reset();
    chrome.bottomHeight = 0;
    const DorvelContent &c = content();
    if (kind() == Kind::ForexATM) {
        chrome.title = "外幣ATM據點";
        chrome.tableHeight = ForexATMLayout::Height::table();
        return chrome;
    }
    // A title that was sent is used as it is, even an empty one. Only an absent title is composed
    // from the date: year "113" and month "5" give "113年5月消費明細".
    chrome.title = c.billTitle.value_or(orEmpty(c.billYear) + "年" + orEmpty(c.billMonth) + "月消費明細");
    chrome.tableHeight = CustomTableLayout::generalTotalHeight() - CustomTableLayout::titleHeight;
    return chrome;
}

void ReadOnlyListForm::buildRows(QVBoxLayout *rows, QWidget *)
{
    if (kind() == Kind::ForexATM)
        addAtmRows(rows);
    else
        addBillRows(rows);
}

void ReadOnlyListForm::addAtmRows(QVBoxLayout *rows)
{
    // value_or returns a temporary list that lives only as long as the loop, so nothing that
    // outlives the loop may keep a reference to place.
    for (const DorvelDataList &place : content().dataList.value_or(QList<DorvelDataList>())) {
        auto *row = new QWidget;
        row->setMinimumHeight(atmRowHeight);
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(24, 16, 24, 16);
        layout->setSpacing(6);
        layout->addWidget(paragraph(orEmpty(place.setAddressKind), fonts::bodyM()));
        layout->addWidget(
            twoColumns(new Label("提供幣別", fonts::body2R()), paragraph(orEmpty(place.coinType), fonts::body2R())));
        auto *locate = new Button(orEmpty(place.address));
        QFont underlined = fonts::body2R();
        underlined.setUnderline(true);
        locate->setTitleFont(underlined);
        locate->setTitleLines(0);
        locate->setAlignment(Qt::AlignLeft);
        locate->setLook({palette::Text::btGreen});
        locate->setFocusPolicy(Qt::StrongFocus);
        locate->setAccessibleDescription("在地圖上查看");
        const QString link = orEmpty(place.googleUrl);
        // The link is captured by value because the tap comes long after the list is gone. It is
        // checked at the tap, and a link that mapAddress refuses leaves the tap without effect.
        locate->addTouchUpInside([link] {
            if (const std::optional<QUrl> url = mapAddress(link))
                platform().opener->open(*url);
        });
        layout->addWidget(twoColumns(new Label("地址", fonts::body2R()), locate));
        rows->addWidget(row);
        rows->addWidget(separatorLine());
    }
}

void ReadOnlyListForm::addBillRows(QVBoxLayout *rows)
{
    const DorvelContent &c = content();
    // The bill opens with one of two heads, never both: the balance with its closing and due days,
    // or the plain subtitle.
    if (showsBalance(c)) {
        auto *header = new QWidget;
        header->setFixedHeight(billHeaderHeight);
        auto *layout = new QVBoxLayout(header);
        layout->setContentsMargins(24, 12, 24, 12);
        auto *balance = new Label;
        balance->setAttributedText(highlightDigit(formatBalance(orEmpty(c.billCurrentBalance)), palette::Text::primary,
                                                  fonts::bodyM(), palette::Text::primary, fonts::h1()));
        layout->addWidget(balance);
        layout->addWidget(
            new Label("結帳日" + orEmpty(c.billDay) + "，繳款截止日" + orEmpty(c.billDueDay), fonts::bodyR()));
        rows->addWidget(header);
    } else {
        auto *subtitle = paragraph(orEmpty(c.billSubTitle), fonts::bodyL());
        subtitle->setContentsMargins(24, 12, 24, 12);
        subtitle->setMinimumHeight(billSubtitleHeight);
        rows->addWidget(subtitle);
    }
    for (const DorvelBillContent &card : c.billContentList.value_or(QList<DorvelBillContent>())) {
        auto *title = new Box(palette::Contents::window);
        auto *titleLayout = new QHBoxLayout(title);
        titleLayout->setContentsMargins(16, 6, 16, 6);
        titleLayout->addWidget(new Label(orEmpty(card.billCard), fonts::body2M(), palette::Text::gray1));
        rows->addWidget(title);
        const QList<DorvelBill> bills = card.billList.value_or(QList<DorvelBill>());
        // The loop runs by index so that the last bill can be told apart: three bills get two
        // separators, and the next card's title box follows the third directly.
        for (qsizetype index = 0; index < bills.size(); ++index) {
            auto *line = new QWidget;
            auto *layout = new QHBoxLayout(line);
            layout->setContentsMargins(24, 12, 24, 12);
            layout->setSpacing(12);
            layout->addWidget(new Label(orEmpty(bills[index].billDate), fonts::bodyL()));
            layout->addWidget(paragraph(orEmpty(bills[index].billContent), fonts::bodyL()), 1);
            layout->addWidget(
                (new Label(orEmpty(bills[index].billAmount), fonts::bodyL()))->setAlignment(Qt::AlignRight));
            rows->addWidget(line);
            if (index + 1 < bills.size())
                rows->addWidget(separatorLine());
        }
    }
}

std::optional<FormAnswer> ReadOnlyListForm::close(CloseButton)
{
    const DorvelContent &c = content();
    // Both intents must be there for a message to be sent. With one missing, or for a bill, the
    // form closes without sending.
    if (kind() == Kind::ForexATM && answer::hasBothCloseIntents(c)) {
        return FormAnswer::send(c.closeTextMessage,
                                SendMsgParamType::forexATM(P::ForexATM{
                                    orEmpty(c.closeIntent), orEmpty(c.closeSecondBotIntent), c.closePassing()}));
    }
    return FormAnswer::plainClose();
}

const FormFamily readOnlyListsFamily{{FormKind::ForexATM, FormKind::CreditCardBill}, makeForm<ReadOnlyListForm>};

}  // namespace kivra
