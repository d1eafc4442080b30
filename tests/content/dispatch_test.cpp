/*
 * Turns small JSON records into content kinds and checks which payload a type code yields, then
 * checks the order in which rows are sorted. Records go from bytes through DorvelContent to
 * contentOfType(), whose result may be empty, and payloadOf takes one payload out of it. The
 * sorting test writes its rows as one line of text and reads the outcome back the same way, so a
 * case is three strings.
 */
#include "content/dorvel_content_type.h"
#include "content/sorter.h"
#include "support/fixture.h"

namespace kivra::test {
namespace {

using Type = DorvelContentType;

std::optional<Type> kindOf(const QByteArray &record)
{
    return json::decodeBytes<DorvelContent>(record).contentOfType();
}

/// Throws, and so fails the test, when the record is of another kind.
template <class Kind>
Kind payloadOf(const QByteArray &record)
{
    // value() throws when there is no kind, and std::get when the payload is another alternative.
    return std::get<Kind>(kindOf(record).value().payload);
}

TEST(ContentKinds, EachCodePicksItsPayload)
{
    EXPECT_EQ(payloadOf<Type::Text>(R"({"type":1})").message, "text empty");
    // A missing text gets a placeholder, but one sent empty stays empty.
    EXPECT_EQ(payloadOf<Type::Text>(R"({"type":1,"text":""})").message, "");
    EXPECT_EQ(payloadOf<Type::Cards>(R"({"type":2,"cards":[{}]})").cType, "cType empty");
    EXPECT_EQ(payloadOf<Type::LinkList>(R"({"type":4,"linkList":[{}]})").lType, "lType empty");
    EXPECT_EQ(payloadOf<Type::Picture>(R"({"type":5,"imageUrl":"u"})").imageUrl, "u");
    EXPECT_TRUE(payloadOf<Type::Picture>(R"({"type":20,"isOutUrl":true})").isOutUrl);
    EXPECT_TRUE(kindOf(R"({"type":7})").value().is<Type::DataList>());
    EXPECT_TRUE(kindOf(R"({"type":9})").value().is<Type::DateCards>());
    EXPECT_THAT(payloadOf<Type::CountdownCards>(R"({"type":10,"countdownCards":[{}]})").countdownCards, SizeIs(1));
    EXPECT_EQ(payloadOf<Type::Annotation>(R"({"type":11,"annoTitle":"T","annoText":"x"})").title, "T");
    EXPECT_EQ(payloadOf<Type::FloatingStyle>(R"({"type":12,"widget":"w"})").widget, "w");
    // Codes 11 and 13 read the same keys differently: here annoText, x, becomes the title, not
    // annoTitle.
    EXPECT_EQ(payloadOf<Type::AnnotationTwo>(R"({"type":13,"annoTitle":"T","annoText":"x"})").title, "x");
    EXPECT_EQ(payloadOf<Type::CreditBill>(R"({"type":14,"billTitle":"b"})").content->billTitle, "b");
    EXPECT_EQ(payloadOf<Type::AnnotationThree>(R"({"type":16,"annoTitle":"T","annoText":"x"})").text, "x");
    EXPECT_THAT(payloadOf<Type::QrMessage>(R"({"type":30})").linkList, IsEmpty());
    EXPECT_EQ(payloadOf<Type::FaqReplyOption>(R"({"type":100,"showText":"s"})").model.content->showText, "s");
    EXPECT_EQ(payloadOf<Type::GoToPXW>(R"({"type":200,"txType":"t"})").txText, "t");
    EXPECT_EQ(payloadOf<Type::DoInitNotify>(R"({"type":300})").closeTime, 5);
    // A sent 0 is kept; the 5 above stands in for a missing closeTime.
    EXPECT_EQ(payloadOf<Type::DoInitNotify>(R"({"type":300,"closeTime":0})").closeTime, 0);
}

TEST(ContentKinds, ARecordWithNothingToShowHasNoKind)
{
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would make it type 1, a text.
    for (const char *record :
         {"{}", R"({"type":3,"annoType":""})", R"({"type":4294967297})", R"({"type":2,"annoType":"a"})",
          R"({"type":19,"cards":[]})", R"({"type":4,"linkList":[]})", R"({"type":10})"})
        EXPECT_FALSE(kindOf(record)) << record;
}

TEST(ContentKinds, AnUnknownCodeFallsBackToItsNote)
{
    EXPECT_EQ(payloadOf<Type::AnnotationTwo>(R"({"type":301,"annoType":"a","annoTitle":"A<br>B"})").title, "A\nB");
}

TEST(ContentKinds, OnlyCode19BuildsAnnotationsFromTheSecondRows)
{
    const QByteArray cards = R"(,"cards":[{"cTitle":"T","cTexts2":[{"cText":"A"},{},{"cText":"B"}]},{}]})";
    const QList<DorvelCard> annotated = payloadOf<Type::Cards>(R"({"type":19)" + cards).cards;

    // The empty middle row keeps its place: A, nothing and B joined by line feeds give a blank
    // line between them.
    EXPECT_EQ(annotated[0].annoModel, (AnnoModel{"T", "A\n\nB"}));
    EXPECT_FALSE(annotated[1].annoModel);
    EXPECT_FALSE(payloadOf<Type::Cards>(R"({"type":2)" + cards).cards[0].annoModel);
}

TEST(ContentKinds, AreComparedWithoutTheirPayloads)
{
    EXPECT_TRUE(Type{Type::Text{"a"}} == Type{Type::Text{"b"}});
    EXPECT_FALSE(Type{Type::Cards{}} == Type{Type::LinkList{}});
}

/// Sorts rows by keys that are written between bars, with "?" for a row that has none.
QString sorted(const QString &keys, bool isIncrease)
{
    QList<DorvelDataList> rows;
    for (const QString &key : keys.split('|'))
        rows.emplace_back().sort = key == "?" ? std::nullopt : std::optional(key);
    QStringList result;
    for (const DorvelDataList &row : Sorter::arrangeTarget(&DorvelDataList::sort, rows, isIncrease))
        result.append(row.sort.value_or("?"));
    return result.join('|');
}

TEST(StockLists, SortPlainNumbersByValueAndAllElseAsText)
{
    // Plain numbers are compared by value, with 0x10 as 16 and 1e1 as 10; 1,200 is text and so
    // comes before 300. Equal values keep their given order in both directions, as 5, +5 and 5.0
    // show. Text goes by code point: 𠀀 follows Ａ, though its first UTF-16 unit, 0xD840, is below
    // 0xFF21. The last case has no consistent order, so a sort that demands one, such as
    // std::sort, would not do.
    const std::array<const char *, 3> cases[] = {
        // Given, ascending, descending.
        {"10|9|9.5", "9|9.5|10", "10|9.5|9"},    {"0x10|-2|1e1", "-2|1e1|0x10", "0x10|1e1|-2"},
        {"300|1,200", "1,200|300", "300|1,200"}, {"9%|10%", "10%|9%", "9%|10%"},
        {" 9| 10", " 10| 9", " 9| 10"},          {"5|+5|5.0", "5|+5|5.0", "5|+5|5.0"},
        {"3|?|2|1", "3|?|1|2", "3|?|2|1"},       {"𠀀|Ａ|a|B", "B|a|Ａ|𠀀", "𠀀|Ａ|a|B"},
        {"10|1a|2", "10|1a|2", "1a|10|2"},  // A circle: 2 < 10 < 1a < 2.
    };
    for (const auto &[given, ascending, descending] : cases) {
        EXPECT_EQ(sorted(given, true), ascending);
        EXPECT_EQ(sorted(given, false), descending);
    }
}

}  // namespace
}  // namespace kivra::test
