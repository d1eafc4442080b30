/*
 * Makes two things from code alone: a PNG of a building and an HTML page for an application. The
 * picture asks pointAt() for the colour of each pixel, with positions as fractions of the width
 * and height, and encodes the result in memory. The page is one template with its title, steps and
 * kind filled in.
 */
#include "bank/picture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace kivra::bank {

namespace {

// An amount of 0 gives `from` and 1 gives `to`. Rounding picks the nearest level: halfway from 31
// to 242 is 136.5, which becomes 137.
QRgb mix(QRgb from, QRgb to, double amount)
{
    const auto channel = [&](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

/// The colour of one point: a sky, a building with a pediment and columns, lit windows and a pavement.
QRgb pointAt(int x, int y, int width, int height)
{
    // From here on the tests run from the outside in, and each relies on the earlier ones having
    // returned: pavement, sky beside the walls, sky above the roof, the band under it, then the
    // front itself.
    const double u = static_cast<double>(x) / width;
    const double v = static_cast<double>(y) / height;
    const QRgb sky = mix(qRgb(0x1f, 0x6f, 0x8b), qRgb(0xf2, 0xb8, 0x7a), v);
    if (v > 0.82)
        return mix(qRgb(0x55, 0x5b, 0x63), qRgb(0x3a, 0x3f, 0x45), (v - 0.82) / 0.18);
    const double left = 0.18;
    const double right = 0.82;
    if (u < left || u > right)
        return sky;
    const double roofTop = 0.22;
    const double roofBase = 0.36;
    // 0 in the middle and 1 at either wall, so the roof's edge falls in a straight line from 0.22
    // to 0.36 of the height: from row 66 to row 108 at 300 rows.
    const double fromCentre = std::abs(u - 0.5) / (right - 0.5);
    if (v < roofTop + (roofBase - roofTop) * fromCentre)
        return sky;
    const QRgb stone = qRgb(0xf4, 0xf1, 0xea);
    if (v < roofBase + 0.03)
        return mix(stone, qRgb(0xd9, 0xd2, 0xc3), (v - roofTop) / (roofBase + 0.03 - roofTop));
    // Divides the front into six equal bays and keeps the place within one, from 0 to 1. At 480
    // pixels a bay is about 51 wide and its column, the first 0.22, about 11.
    const double column = std::fmod((u - left) / (right - left) * 6, 1.0);
    if (column < 0.22 || v > 0.76)
        return stone;
    const bool window = v > 0.45 && v < 0.68 && column > 0.35 && column < 0.87;
    return window ? qRgb(0xff, 0xd8, 0x7a) : qRgb(0x26, 0xa8, 0x62);
}

}  // namespace

QByteArray branchPicture()
{
    constexpr int width = 480;
    constexpr int height = 300;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps each pixel as one 32-bit QRgb, which is what makes this cast valid.
        // Another format would need another way of writing.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = pointAt(x, y, width, height);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, as a buffer has no file name to tell it from.
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace kivra::bank

namespace kivra::bank {

QByteArray applicationPage(const QString &kind)
{
    // Any kind but "account" gives the card's page. The address that the page posts to is built
    // from this flag and not from the caller's text, so it carries only "account" or "card".
    const bool isAccount = kind == "account";
    const QString title = isAccount ? "線上開立數位帳戶" : "線上申辦信用卡";
    const QString steps = isAccount ? R"(<div class="step"><b>1</b><span>確認身分：準備身分證與第二證件。</span></div>
<div class="step"><b>2</b><span>填寫資料：聯絡方式、職業與開戶目的。</span></div>
<div class="step"><b>3</b><span>設定帳戶：網路銀行代號與交易密碼。</span></div>)"
                                    : R"(<div class="step"><b>1</b><span>確認身分：準備身分證與財力證明。</span></div>
<div class="step"><b>2</b><span>填寫資料：聯絡方式、職業與年收入。</span></div>
<div class="step"><b>3</b><span>選擇卡片：旅遊白金卡或鈦金商務卡。</span></div>)";
    // The bank hears of a sent application, so that the bot knows of it when the page closes.
    return QString(R"(<!DOCTYPE html>
<html lang="zh-Hant-TW"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<style>
body { font-family: "Noto Sans CJK TC", sans-serif; margin: 0; padding: 20px; color: #1f2a26; background: #ffffff; }
h1 { font-size: 20px; color: #0b6e4f; margin: 0 0 12px; }
p, li { font-size: 15px; line-height: 1.6; }
.step { display: flex; gap: 10px; align-items: baseline; }
.step b { color: #0b6e4f; }
.keep { white-space: nowrap; }
button { display: block; width: 100%; margin-top: 20px; padding: 12px; border: 0; border-radius: 24px;
         background: #0b6e4f; color: #ffffff; font: inherit; font-size: 16px; }
button:disabled { background: #9fb8ae; }
</style></head>
<body>
<h1>%1</h1>
<p>三個步驟，約五分鐘即可完成申請：</p>
%2
<p>送出後，我們會在一個營業日內以簡訊通知<span class="keep">審核結果。</span></p>
<form onsubmit="event.preventDefault(); this.querySelector('button').disabled = true;
                fetch('apply/sent?kind=%3', {method: 'POST'});
                document.getElementById('sent').hidden = false;">
<button type="submit">送出申請</button>
</form>
<p id="sent" hidden>已收到你的申請，審核結果會以簡訊通知你。</p>
</body></html>
)")
        .arg(title, steps, isAccount ? "account" : "card")
        .toUtf8();
}

}  // namespace kivra::bank
