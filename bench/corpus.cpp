/*
 * Builds the histories that the benchmark feeds to the chat, from the bank's sample replies and
 * from random cuts of a pool of Chinese sentences. The builders put the JSON together first and
 * then pass it through json::decode, so that the envelopes have the form that the library's own
 * decoding gives them. mixed() joins the other builders: it takes cut texts, the strips of
 * cardStrips() and one HTML envelope that the caller supplies. Chance comes from the caller's
 * generator alone, so the same seed and the same order of calls give the same history.
 */
#include "bench/corpus.h"

#include "bank/sample_replies.h"
#include "base/json.h"
#include "content/dorvel_content_type.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kivra::bench {

namespace {

// Sentences of the kind the assistant writes, cut at random to the wanted length.
constexpr char16_t phrases[] =
    u"您好，我是智能助理，很高興為您服務。您的臺幣活期存款帳戶目前可用餘額已更新，請留意近期的自動扣款。"
    u"本行外幣定存優惠利率自即日起調整，詳細內容請洽各分行或客服中心。信用卡本期帳單已出帳，繳款截止日為"
    u"下個月十五日，逾期將收取違約金。如需轉帳，請先確認約定帳戶與每日限額，並妥善保管您的交易密碼。"
    u"基金淨值每日更新，投資一定有風險，基金投資有賺有賠，申購前應詳閱公開說明書。感謝您的耐心等候。";

const bank::SampleReplies &samples()
{
    // The folder is read on the first call and the replies stay until the process ends, so the
    // reference stays valid and later calls cost no reading.
    static const bank::SampleReplies replies = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    return replies;
}

}  // namespace

Envelope textEnvelope(const QString &text)
{
    return json::decode<Envelope>(QJsonObject{
        {"from", "bot"}, {"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 1}, {"text", text}}}}});
}

QString chineseText(std::mt19937 &random)
{
    const QString pool = QString::fromUtf16(phrases);
    // The length is drawn first because the last possible start depends on it. Both bounds are
    // inclusive: with a length of 80 the start goes up to the pool's size less 80, which still
    // leaves a full cut. The pool must therefore hold at least 80 characters.
    const auto length = std::uniform_int_distribution<qsizetype>(10, 80)(random);
    const auto start = std::uniform_int_distribution<qsizetype>(0, pool.size() - length)(random);
    return pool.mid(start, length);
}

Envelope sample(const QString &name, const QString &bankAddress)
{
    const std::optional<bank::SampleReply> reply = samples().named(name);
    if (!reply)
        qFatal("The sample reply %s is missing", qPrintable(name));
    if (bankAddress.isEmpty())
        return json::decode<Envelope>(reply->envelope);
    // The placeholder can stand inside any nested string, so it is replaced in the serialized text
    // and not value by value. The address goes in as it is and must hold nothing that JSON
    // escapes, such as a quotation mark.
    QByteArray text = QJsonDocument(reply->envelope).toJson(QJsonDocument::Compact);
    text.replace("{bank}", bankAddress.toUtf8());
    return json::decode<Envelope>(QJsonDocument::fromJson(text).object());
}

QStringList sampleNames()
{
    return samples().names();
}

QList<Envelope> texts(int count, std::mt19937 &random)
{
    QList<Envelope> envelopes;
    envelopes.reserve(count);
    for (int index = 0; index < count; ++index)
        envelopes << textEnvelope(chineseText(random));
    return envelopes;
}

QList<Envelope> cardStrips()
{
    QList<Envelope> strips;
    for (const QString &name : sampleNames()) {
        const std::optional<bank::SampleReply> reply = samples().named(name);
        const QJsonArray content = reply->envelope.value("content").toArray();
        // Only a reply whose single item has type 2 can become a strip; a missing type reads as 0
        // and is passed over.
        if (content.size() != 1 || content.first().toObject().value("type").toInt() != 2)
            continue;
        QJsonObject item = content.first().toObject();
        const QJsonArray cards = item.value("cards").toArray();
        if (cards.isEmpty())
            continue;
        QJsonArray three;
        // The index wraps around: one card gives 0, 0, 0, two cards give 0, 1, 0, and of four
        // cards the last is left out.
        for (int index = 0; index < 3; ++index)
            three.append(cards.at(index % cards.size()));
        item.insert("cards", three);
        // A copy, so that the sample shared through samples() keeps its own cards.
        QJsonObject envelope = reply->envelope;
        envelope.insert("content", QJsonArray{item});
        strips << json::decode<Envelope>(envelope);
    }
    return strips;
}

QList<Envelope> mixed(int count, std::mt19937 &random, const Envelope &html)
{
    const QList<Envelope> strips = cardStrips();
    QList<Envelope> envelopes;
    envelopes.reserve(count);
    for (int index = 0; index < count; ++index) {
        // Row 4 of each ten is HTML and row 8 a strip. Dividing by ten moves on to the next strip
        // each time: row 8 takes strip 0, row 18 strip 1. The list of strips must not be empty
        // once count reaches 9.
        if (index % 10 == 4)
            envelopes << html;
        else if (index % 10 == 8)
            envelopes << strips.at((index / 10) % strips.size());
        else
            envelopes << textEnvelope(chineseText(random));
    }
    // The same share in every stretch of ten, in an order of chance within it.
    for (qsizetype start = 0; start + 10 <= envelopes.size(); start += 10)
        std::shuffle(envelopes.begin() + start, envelopes.begin() + start + 10, random);
    // A last stretch shorter than ten keeps the order in which it was built: of 25 rows, rows 20
    // to 24 are not shuffled and the HTML row stays at 24.
    return envelopes;
}

bool isHtml(const Envelope &envelope)
{
    return std::ranges::any_of(envelope.content, [](const DorvelContent &record) { return record.useHtml == true; });
}

bool isCards(const Envelope &envelope)
{
    return std::ranges::any_of(envelope.content, [](const DorvelContent &record) {
        const std::optional<DorvelContentType> type = record.contentOfType();
        return type && type->is<DorvelContentType::Cards>();
    });
}

}  // namespace kivra::bench
