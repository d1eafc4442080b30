/*
 * Decodes content records from JSON, encodes them again and compares the two, to pin down what is
 * kept, generated, rejected or reshaped on the way. Generated keys can differ from one decoding to
 * the next, so withoutGenerated strips them before whole values are compared. Heights of cards and
 * menu groups are remembered in a cache that copies share, so the tests for them depend on the
 * order of storing, reading, and expiring or clearing. The last tests cover the limits on text
 * length and page size.
 */
#include "content/dorvel_content.h"
#include "content/page_bounds.h"
#include "content/text_bounds.h"
#include "platform/cache_manager.h"
#include "support/fixture.h"
#include "support/paths.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

namespace kivra::test {
namespace {

using ContentRecords = Fixture;
using json::decodeBytes;

/// The value without the keys that records make for themselves.
QJsonValue withoutGenerated(const QJsonValue &value)
{
    // These names are dropped at any depth, so a comparison that goes through here cannot notice a
    // wrong value under one of them.
    static const QStringList generated{"identifierKey", "cacheKey", "calculateCache", "heightCache", "isCTextListLast"};
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue element : value.toArray())
            array.append(withoutGenerated(element));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object;
    for (const QString &key : value.toObject().keys()) {
        if (!generated.contains(key))
            object.insert(key, withoutGenerated(value[key]));
    }
    return object;
}

template <class Record>
QStringList keysOfEmpty()
{
    // QJsonObject::keys() is sorted, so the lists expected below must be in that order and not in
    // the order of declaration.
    return json::encode(decodeBytes<Record>("{}")).toObject().keys();
}

TEST_F(ContentRecords, EveryKeyOfEveryRecordSurvivesSavingAndRestoring)
{
    QFile file(sourcePath("tests/content/every_key.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sent = file.readAll();

    const auto restored = decodeBytes<DorvelContent>(json::encodeBytes(decodeBytes<DorvelContent>(sent)));

    EXPECT_EQ(withoutGenerated(json::encode(restored)), jsonOf(sent));
    // 2^53 + 1 has no exact double: had the balance passed through one, it would end in 2.
    EXPECT_EQ(restored.accountList->first().twdBalance, 9007199254740993);
}

TEST_F(ContentRecords, AnEmptyRecordWritesOnlyWhatItMakesForItself)
{
    EXPECT_THAT(keysOfEmpty<DorvelContent>(), ElementsAre("identifierKey"));
    EXPECT_THAT(keysOfEmpty<DorvelDataList>(), ElementsAre("identifierKey"));
    EXPECT_THAT(keysOfEmpty<DorvelAccount>(), ElementsAre("identifierKey"));
    EXPECT_THAT(keysOfEmpty<DorvelNoticeContent>(), ElementsAre("identifierKey"));
    EXPECT_THAT(keysOfEmpty<DorvelCard>(), ElementsAre("cacheKey", "calculateCache", "identifierKey"));
    EXPECT_THAT(keysOfEmpty<MenuDataList>(), ElementsAre("cacheKey", "heightCache"));
    EXPECT_THAT(keysOfEmpty<DorvelCText>(), ElementsAre("cAmtList", "cTextList", "isCTextListLast"));
    EXPECT_THAT(keysOfEmpty<DorvelLinkList>(), IsEmpty());
    EXPECT_EQ(withoutGenerated(json::encode(DorvelContent::fromText("您好"))), jsonOf(R"({"type":1,"text":"您好"})"));
}

TEST_F(ContentRecords, TheSavedFormLeavesOutWhatAReaderMakesForItselfAndReadsBackAsTheFullOneDoes)
{
    const auto record = decodeBytes<DorvelContent>(
        R"({"type":2,"cards":[{"cTexts":[{},{},{"cTextList":["a"]}],"cLinkList":[{"clText":"b"}]}],
            "menuDataList":[{"type":"c"}]})");

    // Compared without withoutGenerated, because the saved form itself has to be free of those
    // keys. Empty rows must still be written as {}, or the third row would move to first place.
    EXPECT_EQ(jsonOf(json::encodeSavedBytes(record)),
              jsonOf(R"({"type":2,"cards":[{"cTexts":[{},{},{"cTextList":["a"]}],"cLinkList":[{"clText":"b"}]}],
                         "menuDataList":[{"type":"c"}]})"));
    // What was saved in full before reads back as what is saved now.
    EXPECT_EQ(withoutGenerated(json::encode(decodeBytes<DorvelContent>(json::encodeBytes(record)))),
              withoutGenerated(json::encode(decodeBytes<DorvelContent>(json::encodeSavedBytes(record)))));
    // What is sent to the bank keeps every member, as before.
    EXPECT_TRUE(json::encode(record.cards->first().cLinkList->first()).toObject().contains("identifierKey"));
}

TEST_F(ContentRecords, WhatTheClientOwnsIsNeverTakenFromTheServer)
{
    // The values sent contradict what the client sets, and 7 for identifierKey or 1 for
    // calculateCache has the wrong type as well, so reading them would show as a changed value or
    // an exception.
    const QByteArray sent = R"({"identifierKey":7,"linkList":[{"isNeedRemoveMenu":false,"isHideIndicator":true}],
        "cards":[{"calculateCache":1,"cTexts":[{"isCTextListLast":false}],"cLinkList":[{"identifierKey":"x"}]}]})";
    const auto record = decodeBytes<DorvelContent>(sent);
    const DorvelCard &card = record.cards->first();

    // Two decodings of the same bytes get different keys, while a copy of a record keeps the key
    // it was copied from.
    EXPECT_NE(record.identifierKey.value, decodeBytes<DorvelContent>(sent).identifierKey.value);
    EXPECT_EQ(record.identifierKey.value, DorvelContent(record).identifierKey.value);
    EXPECT_TRUE(record.linkList->first().isNeedRemoveMenu);
    EXPECT_FALSE(record.linkList->first().isHideIndicator);
    EXPECT_TRUE(card.cTexts->first().isCTextListLast.value);
    EXPECT_THAT(card.cLinkList->first().identifierKey.value,
                HasText(QRegularExpression(R"(^[0-9A-F-]{36}\+\d+\.\d+$)")));
}

TEST_F(ContentRecords, OneWronglyTypedValueFailsTheWholeRecordAndIsNamed)
{
    // A path leads to the innermost bad value, with list positions counted from 0. 1e39 is a
    // number but above the largest float, about 3.4e38. The first annoModel fails for a missing
    // key, and size for having one number instead of two.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"type":"1"})", "type"},
        {R"({"htmlHeight":1e39})", "htmlHeight"},
        {R"({"cityList":["a",null]})", "cityList[1]"},
        {R"({"cards":[{"cTexts":[{"cTextList":{}}]}]})", "cards[0].cTexts[0].cTextList"},
        {R"({"cards":[{"fxTexts":[{"amount":true}]}]})", "cards[0].fxTexts[0].amount"},
        {R"({"cards":[{"annoModel":{"title":""}}]})", "cards[0].annoModel.content"},
        {R"({"cards":[{"annoModel":{"title":"","content":"","isOpen":true,"useHtml":true,"size":[1]}}]})",
         "cards[0].annoModel.size"},
        {R"({"linkList":[{"lParameter":{"row":1.5}}]})", "linkList[0].lParameter.row"},
    };
    for (const auto &[sent, path] : cases) {
        try {
            decodeBytes<DorvelContent>(sent);
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << sent;
        } catch (const json::Error &error) {
            EXPECT_EQ(error.path(), path);
        }
    }
}

TEST_F(ContentRecords, ChangingACopysParameterLeavesTheOtherAlone)
{
    const auto link = decodeBytes<DorvelLinkList>(R"({"lParameter":{"action":"a","Action":"B"}})");
    DorvelLinkList copy = link;
    // The edit must reach this copy alone, even if both links referred to one parameter until now.
    // action and Action are separate keys, so the B stays in both.
    copy.lParameter.edit().action = "changed";

    EXPECT_EQ(json::encode(link), jsonOf(R"({"lParameter":{"action":"a","Action":"B"}})"));
    EXPECT_EQ(json::encode(copy), jsonOf(R"({"lParameter":{"action":"changed","Action":"B"}})"));
}

TEST_F(ContentRecords, APlainRowsLineBreakTagsBecomeLineFeeds)
{
    const auto plain = decodeBytes<DorvelCText>(R"({"cLabel":"A<br>B","cText":"A<br/>B<br>C","cDesc":"<br>"})");
    EXPECT_EQ(plain.cLabel, "A\nB");
    // In cText the br tag with a slash is replaced and the one without it stays; in cLabel the one
    // without it is replaced, and cDesc keeps its tag.
    EXPECT_EQ(plain.cText, "A\nB<br>C");
    EXPECT_EQ(plain.cDesc, "<br>");
    EXPECT_EQ(decodeBytes<DorvelCText>(R"({"cText":"A<br>B","cUseHtml":true})").cText, "A<br>B");
}

TEST_F(ContentRecords, AStockRowShowsDashesForWhatIsMissing)
{
    const auto row = decodeBytes<DorvelCText>(R"({"symbolNm":"Acme","quoteChangePercent":"0.8%"})");
    EXPECT_EQ(row.groupStock(), "Acme\n-");
    EXPECT_EQ(row.groupStockChange(), "--\n(0.8%)");
}

TEST_F(ContentRecords, NumericRatesAndAmountsGetFourDecimalsAndLoseNoDigit)
{
    // The default locale belongs to the whole process, so it is put back however the test ends, or
    // later tests would format numbers with it.
    const auto restoreLocale = qScopeGuard([usual = QLocale()] { QLocale::setDefault(usual); });
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
    // 0.03125 is exact in binary and lies halfway between 0.0312 and 0.0313; the even last digit
    // wins. 9007199254740993 would lose its last digit as a double. A value sent as a string,
    // 1,000, is shown untouched.
    const std::pair<QByteArray, const char *> cases[] = {
        {"30.5", "30.5000"},     {"1234567.89", "1234567.8900"},
        {"-0.25", "-0.2500"},    {"0.03125", "0.0312"},
        {"0", "0.0000"},         {"9007199254740993", "9007199254740993.0000"},
        {R"("1,000")", "1,000"},
    };
    for (const auto &[sent, shown] : cases) {
        const auto row = decodeBytes<DorvelFxText>(R"({"rate":)" + sent + R"(,"amount":)" + sent + '}');
        EXPECT_EQ(json::encode(row), QJsonObject({{"rate", shown}, {"amount", shown}}));
    }
    // A null amount is left out, whereas a missing rate is written as zero.
    EXPECT_EQ(json::encode(decodeBytes<DorvelFxText>(R"({"amount":null})")), jsonOf(R"({"rate":"0.0000"})"));
    // This value has 309 digits before the point and must still be written without an exponent.
    EXPECT_TRUE(DorvelFxText::keepFourDecimal(-1.7e308).endsWith(".0000"));

    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(DorvelFxText::keepFourDecimal(1030.5), "1030,5000");
}

TEST_F(ContentRecords, OnlyASecardIsNarrow)
{
    // The word counts anywhere in the text, but its case matters: SECARD below gets 250.
    EXPECT_EQ(decodeBytes<DorvelCard>(R"({"cWidth":"a secard b"})").cWidthValue(), 200);
    EXPECT_EQ(decodeBytes<DorvelCard>(R"({"cWidth":"SECARD"})").cWidthValue(), 250);
    EXPECT_EQ(DorvelCard().cWidthValue(), 250);
}

TEST_F(ContentRecords, CopiesOfACardShareItsHeightUntilItExpiresButARestoredCardDoesNot)
{
    const DorvelCard card;
    // The height is stored through a temporary copy that is gone after this line, so what the
    // original reads below cannot lie in that copy itself.
    DorvelCard(card).storeHeight({.total = 120});

    ASSERT_TRUE(card.cachedHeight());
    EXPECT_EQ(card.cachedHeight()->total, 120);
    const QJsonValue saved = json::encode(card);
    EXPECT_EQ(saved["calculateCache"][0]["key"].toString(), card.cacheKey.value);
    // The saved value does carry the cached entry, yet decoding it must not bring the height back.
    EXPECT_FALSE(json::decode<DorvelCard>(saved).cachedHeight());

    advance(12h);
    EXPECT_FALSE(card.cachedHeight());
}

TEST_F(ContentRecords, AMenuGroupIsAsHighAsItsLastLineAndRemembersIt)
{
    EXPECT_EQ(MenuDataList().listHeight(), 0);
    EXPECT_EQ(decodeBytes<MenuDataList>(R"({"linkList":[]})").listHeight(), 19);
    // A negative row counts as 0, which leaves the base height of 19.
    EXPECT_EQ(decodeBytes<MenuDataList>(R"({"linkList":[{"lParameter":{"row":-4}}]})").listHeight(), 19);

    auto group = decodeBytes<MenuDataList>(R"({"linkList":[{"lParameter":{"row":3}},{},{"lParameter":{"row":1}}]})");
    // The highest row decides: 3 gives 19 + 3 × 45 = 154, whatever the order of the links.
    EXPECT_EQ(group.listHeight(), 154);
    group.linkList->removeFirst();
    // The remembered height outlives a change to the list; the rows left go up to 1 and give 19 +
    // 45 = 64 once the cache is cleared.
    EXPECT_EQ(group.listHeight(), 154);
    CacheManager::shared().clearCache();
    EXPECT_EQ(group.listHeight(), 64);
}

}  // namespace
}  // namespace kivra::test

namespace kivra::test {
namespace {

TEST(Bounds, AMessageKeepsItsTextsWithinReadingAndItsDocumentWhole)
{
    const QString endless(maximumContentTextLength + 5, u'字');
    const QString pdf(maximumContentTextLength * 3, 'A');
    const QString emoji = QString(maximumContentTextLength - 1, 'a') + u"😀"_qs;  // Its pair would be cut in two.
    const QJsonValue bounded = boundedTexts(
        QJsonObject{{"content", QJsonArray{QJsonObject{{"type", 1}, {"text", endless}, {"pdfData", pdf}},
                                           QJsonObject{{"cards", QJsonArray{QJsonObject{{"cTitle", emoji}}}}}, "短"}}});
    const QJsonArray content = bounded.toObject().value("content").toArray();
    EXPECT_EQ(content[0].toObject().value("text").toString(), endless.left(maximumContentTextLength) + u'…');
    EXPECT_EQ(content[0].toObject().value("pdfData").toString(), pdf);
    const QString title = content[1].toObject().value("cards").toArray()[0].toObject().value("cTitle").toString();
    // The text ends one unit before the limit, since the emoji is dropped whole.
    EXPECT_EQ(title, QString(maximumContentTextLength - 1, 'a') + u'…');
    EXPECT_EQ(content[2].toString(), "短");
}

TEST(Bounds, APageSizeFromTheBankOrAnOldHistoryIsHeldToWhatCanBePainted)
{
    const auto sizes = [](const QByteArray &record) {
        const DorvelContent content = json::decodeBytes<DorvelContent>(record);
        return std::pair(content.htmlWidth, content.htmlHeight);
    };
    EXPECT_EQ(sizes(R"({"type":1,"htmlHeight":1e7,"htmlWidth":1e7})"),
              std::pair(std::optional(float(maximumPageWidth)), std::optional(float(maximumPageHeight))));
    EXPECT_EQ(sizes(R"({"type":1,"htmlHeight":-3,"htmlWidth":240})"),
              std::pair(std::optional(240.0f), std::optional(0.0f)));
    // A width that was not sent stays absent; it does not become 0.
    EXPECT_EQ(sizes(R"({"type":1,"htmlHeight":120})"), std::pair(std::optional<float>(), std::optional(120.0f)));
    EXPECT_EQ(
        json::decodeBytes<AnnoModel>(R"({"title":"","content":"","isOpen":true,"useHtml":true,"size":[240,5e6]})").size,
        QSizeF(240, maximumPageHeight));
}

}  // namespace
}  // namespace kivra::test
