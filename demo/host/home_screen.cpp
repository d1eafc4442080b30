/*
 * Builds the home page as one column of widgets, most of them painted by hand at fixed pixel
 * positions. The page holds the function that supplies the account, and the band at the top keeps
 * a reference to that same member and calls it while painting, so the function can be set after
 * the widgets exist. A click on the invitation leaves as the page's chatRequested signal. The
 * service tiles are only drawn and handle no clicks.
 */
#include "home_screen.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace demo {

namespace {

const QColor brand(0x0B, 0x6E, 0x4F);
const QColor brandDark(0x07, 0x4D, 0x38);
const QColor ink(0x1F, 0x2A, 0x26);
const QColor muted(0x6B, 0x78, 0x73);
const QColor page(0xF3, 0xF6, 0xF4);

/// The bank's name, as the chat's own texts give it.
const char *const bankName = "東瑞聯信銀行";

// Sizes are in pixels, not points, like the rectangles that the painted texts have to fit.
QFont typeface(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f("Noto Sans CJK TC");
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

/// The greeting for the time of day.
QString greeting(QTime time)
{
    // Each span includes its first hour and excludes its last: 10:59 is still morning, 11:00 is
    // afternoon and 18:00 is evening. The final return also covers midnight to 4:59.
    if (time.hour() >= 5 && time.hour() < 11)
        return "早安";
    if (time.hour() >= 11 && time.hour() < 18)
        return "午安";
    return "晚安";
}

/// The green band at the top, with the greeting and the balance.
class Header : public QWidget {
public:
    // Keeps a reference, not a copy. The argument must be a variable that lives as long as this
    // widget paints, and what is assigned to it later shows at the next paint. A temporary would
    // leave the reference dangling.
    explicit Header(const std::function<ShownAccount()> &account) : m_account(account)
    {
        setFixedHeight(214);
        setAccessibleName("帳戶總覽");
        setAccessibleDescription(bankName);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, width(), height());
        band.setColorAt(0, brand);
        band.setColorAt(1, brandDark);
        QPainterPath shape;
        // The shape starts 24 pixels above the widget, where its upper corners are clipped away,
        // so only the lower two look round. Its height grows by the same 24 to reach the bottom
        // edge.
        shape.addRoundedRect(QRectF(0, -24, width(), height() + 24), 24, 24);
        p.fillPath(shape, band);

        p.setPen(QColor(255, 255, 255, 200));
        p.setFont(typeface(13));
        p.drawText(QRect(20, 20, width() - 40, 20), Qt::AlignLeft, bankName);
        p.setPen(Qt::white);
        p.setFont(typeface(22, QFont::Medium));
        p.drawText(QRect(20, 44, width() - 40, 32), Qt::AlignLeft, greeting(QTime::currentTime()) + "，王小明");

        // Calling an empty std::function throws, so without an account the band ends at the
        // greeting.
        if (!m_account)
            return;
        // This runs in the middle of every paint, so the function has to be quick and must not
        // change widgets. One call supplies all three values, which therefore belong together.
        const ShownAccount account = m_account();
        // The card covers 92 to 196 of the 214 pixels, and its texts start 14, 38 and 78 below its
        // top. These offsets go with the font sizes and have to be changed together.
        const QRectF card(16, 92, width() - 32, 104);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 36));
        p.drawRoundedRect(card, 16, 16);
        p.setPen(QColor(255, 255, 255, 210));
        p.setFont(typeface(13));
        p.drawText(card.adjusted(18, 14, -18, 0), Qt::AlignLeft | Qt::AlignTop,
                   account.name + "  ‧‧‧‧ " + account.number.right(4));
        p.setPen(Qt::white);
        p.setFont(typeface(28, QFont::Medium));
        p.drawText(card.adjusted(18, 38, -18, 0), Qt::AlignLeft | Qt::AlignTop, account.balance);
        p.setPen(QColor(255, 255, 255, 190));
        p.setFont(typeface(12));
        p.drawText(card.adjusted(18, 78, -18, 0), Qt::AlignLeft | Qt::AlignTop,
                   "可用餘額 ‧ 更新於今天 " + QTime::currentTime().toString("HH:mm"));
    }

private:
    const std::function<ShownAccount()> &m_account;
};

/// One everyday service: a round icon over its name.
class ServiceTile : public QWidget {
public:
    ServiceTile(QString name, QString glyph) : m_name(std::move(name)), m_glyph(std::move(glyph))
    {
        // Four tiles and the page's margins fit the narrowest phone: a tile gives up its room beside the icon first.
        setFixedHeight(84);
        setMinimumWidth(64);
        // Maximum lets the layout shrink a tile from the hinted 76 to the minimum of 64, but not
        // widen it. A page 320 wide leaves 288 inside the body's margins, so each tile gets 72; at
        // 375 the tiles keep 76 and the remaining 39 pixels go to the three gaps.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The parameter has been moved from by now, so the member is read.
        setAccessibleName(m_name);
    }

    QSize sizeHint() const override { return {76, 84}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle((width() - 48) / 2.0, 6, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE2, 0xF0, 0xEA));
        p.drawEllipse(circle);
        p.setPen(brand);
        p.setFont(typeface(20, QFont::Medium));
        p.drawText(circle, Qt::AlignCenter, m_glyph);
        p.setPen(ink);
        p.setFont(typeface(13));
        p.drawText(QRect(0, 60, width(), 20), Qt::AlignHCenter, m_name);
    }

private:
    QString m_name;
    QString m_glyph;
};

/// The invitation to the chat, with the assistant's face.
class ChatInvitation : public QPushButton {
public:
    ChatInvitation()
    {
        // The label is painted and never set as the button's text, so accessibility tools have
        // only this name to go by.
        setAccessibleName("智能助理奇芙");
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(92);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of 1 leaves room for the outer half of the 2 pixel focus border, which the
        // widget's edge would otherwise cut off.
        const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
        // QPushButton's own painting is not called, so focus and the pressed state show only
        // through these two choices.
        p.setPen(hasFocus() ? QPen(brand, 2) : QPen(QColor(0xDD, 0xE5, 0xE1), 1));
        p.setBrush(isDown() ? QColor(0xEE, 0xF5, 0xF1) : Qt::white);
        p.drawRoundedRect(card, 16, 16);

        // The assistant: a speech bubble with a smile.
        const QRectF face(18, (height() - 52) / 2.0, 52, 52);
        p.setPen(Qt::NoPen);
        p.setBrush(brand);
        p.drawEllipse(face);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(face.center() + QPointF(-8, -5));
        p.drawPoint(face.center() + QPointF(8, -5));
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock: from 200 to
        // 340 degrees is the lower part of the ellipse, the smile.
        p.drawArc(QRectF(face.center() + QPointF(-10, -6), QSizeF(20, 16)), 200 * 16, 140 * 16);

        // The texts end before the arrow; on a narrow phone the subtitle gives way with an ellipsis, never by
        // cutting through a character.
        const double textWidth = width() - 84 - 32;
        p.setPen(ink);
        // The font is set before fontMetrics() is asked, since the painter measures with its
        // current font.
        p.setFont(typeface(17, QFont::Medium));
        p.drawText(QRectF(84, 20, textWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText("問問智能助理奇芙", Qt::ElideRight, static_cast<int>(textWidth)));
        p.setPen(muted);
        p.setFont(typeface(13));
        p.drawText(
            QRectF(84, 48, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
            p.fontMetrics().elidedText("查餘額、看匯率、轉帳都能問", Qt::ElideRight, static_cast<int>(textWidth)));
        p.setPen(QPen(muted, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tip(width() - 22, height() / 2.0);
        p.drawPolyline(QList<QPointF>{tip + QPointF(-6, -7), tip, tip + QPointF(-6, 7)});
    }
};

}  // namespace

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(bankName);
    // A child widget paints no background of its own by default, and the palette's page colour
    // would not show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, page);
    setPalette(colours);

    auto *services = new QHBoxLayout;
    services->setContentsMargins(0, 0, 0, 0);
    services->setSpacing(0);
    // The first pair fixes the element type, so the others can be plain braces.
    for (const auto &[name, glyph] : {std::pair{"轉帳", "⇄"}, {"繳費", "＄"}, {"外匯", "¥"}, {"信用卡", "▭"}}) {
        // A stretch goes before each tile but the first, so the outer tiles stay flush with the
        // margins.
        if (services->count())
            services->addStretch();
        services->addWidget(new ServiceTile(name, glyph));
    }

    auto *servicesTitle = new QLabel("常用服務");
    servicesTitle->setFont(typeface(15, QFont::Medium));
    servicesTitle->setStyleSheet(QString("color: %1").arg(ink.name()));

    auto *chat = new ChatInvitation;
    connect(chat, &QPushButton::clicked, this, &HomeScreen::chatRequested);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->setSpacing(16);
    // m_account is still empty here. The header refers to the member itself, so what setAccount
    // stores later reaches it without another call.
    layout->addWidget(new Header(m_account));
    layout->addSpacing(4);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 0, 16, 0);
    body->setSpacing(12);
    body->addWidget(servicesTitle);
    body->addLayout(services);
    body->addSpacing(8);
    body->addWidget(chat);
    layout->addLayout(body);
    layout->addStretch();
}

void HomeScreen::setAccount(std::function<ShownAccount()> account)
{
    m_account = std::move(account);
    // The header lies over this widget and is repainted along with it, which is when the new
    // function is first asked.
    update();
}

}  // namespace demo
