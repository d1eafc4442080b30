/*
 * Decodes JSON into small records and encodes them again, checking which keys are written, what an
 * error says and how a damaged array is split. The records cover the kinds of member that the
 * tests need: required, optional, renamed, lenient, generated, seldom present and inlined.
 */
#include "base/json.h"
#include "base/seldom.h"

#include "support/fixture.h"

namespace kivra::test {
namespace {

struct Line {
    qint64 amount = 0;
    std::optional<QString> note;
    // The second name in the brackets is the key in the JSON; the match is case-sensitive, so a
    // key "note" is ignored.
    KIVRA_JSON(amount, (note, "Note"))
};

struct Bill {
    QString title;
    std::optional<QList<Line>> lines;
    std::optional<bool> paid;
    std::optional<double> rate;
    // A value that does not fit is left out instead of failing the bill: `{}` has no amount, yet
    // the bill decodes and "extra" is not written back.
    json::Lenient<Line> extra;
    // Keeps the value made here whatever the JSON holds: a sent 7 is neither taken nor an error.
    json::Generated<QString> key{"made here"};
    KIVRA_JSON(title, lines, paid, rate, extra, key)
};

/// A record of members that it mostly lacks.
struct Sparse {
    Seldom<QString> title;
    Seldom<QString> note;
    Seldom<QList<Line>> lines;
    KIVRA_JSON(title, note, lines)
};

// Gives the error's message, or "decoded" when nothing was thrown, so a case that wrongly succeeds
// shows up as a mismatch.
QString failureOf(const QByteArray &text)
{
    try {
        json::decodeBytes<Bill>(text);
    } catch (const json::Error &error) {
        return error.message();
    }
    return "decoded";
}

TEST(Json, AbsentIsNotWrittenWhileEmptyIsAndIntegersStayExact)
{
    // 9007199254740993 is 2^53 + 1, which a double would round to its neighbour, and the other
    // amount is the least 64-bit integer; both must come back digit for digit.
    const auto bill = json::decodeBytes<Bill>(R"({"title":"","paid":null,"rate":2,"unknown":1,"key":7,"extra":{},
        "lines":[{"amount":9007199254740993,"Note":"","note":"other case"},{"amount":-9223372036854775808}]})");
    EXPECT_EQ(json::encodeBytes(bill), R"({"key":"made here","lines":[{"Note":"","amount":9007199254740993},)"
                                       R"({"amount":-9223372036854775808}],"rate":2,"title":""})");
    EXPECT_EQ(json::encode(json::decodeBytes<Bill>(R"({"title":"t","lines":[]})"))["lines"], QJsonArray());
}

TEST(Json, AMemberThatIsSeldomThereReadsWritesAndCopiesAsAnOptionalOne)
{
    const auto sparse = json::decodeBytes<Sparse>(R"({"title":"","note":null,"lines":[{"amount":1}]})");
    EXPECT_EQ(sparse.title, QString(""));
    EXPECT_EQ(sparse.note, std::nullopt);
    EXPECT_EQ(json::encodeBytes(sparse), R"({"lines":[{"amount":1}],"title":""})");
    EXPECT_EQ(orEmpty(sparse.note), "");
    EXPECT_EQ(sparse.note.value_or("none"), "none");
    EXPECT_THROW(json::decodeBytes<Sparse>(R"({"title":7})"), json::Error);

    Sparse copy = sparse;  // Its own values: changing it leaves the first as it was.
    copy.title = "changed";
    copy.note = "added";
    // Writes through the copy's own list: were it shared, the amount in `sparse` would turn from 1
    // to 2. Clearing the list next takes the key "lines" out of the copy's JSON.
    copy.lines->first().amount = 2;
    copy.lines = std::nullopt;
    EXPECT_EQ(sparse.title, QString(""));
    EXPECT_FALSE(sparse.note.has_value());
    EXPECT_EQ(sparse.lines->first().amount, 1);
    EXPECT_EQ(json::encodeBytes(copy), R"({"note":"added","title":"changed"})");
    const std::optional<QString> plain = copy.title;
    EXPECT_EQ(plain, "changed");
}

TEST(Json, AnErrorNamesThePathAndNeverTheValue)
{
    // The 4111 stands for something private: the message may say "a number" or "text" but must not
    // repeat it. Paths count array elements from 0, an error at the top has no path, and
    // 9223372036854775808 is one more than 64 signed bits hold.
    const std::pair<const char *, const char *> cases[] = {
        {R"({})", "title: expected text, found nothing"},
        {R"({"title":null})", "title: expected text, found null"},
        {R"({"title":4111})", "title: expected text, found a number"},
        {R"({"title":"","paid":1})", "paid: expected a boolean, found a number"},
        {R"({"title":"","rate":"1.5"})", "rate: expected a number, found text"},
        {R"({"title":"","lines":[null]})", "lines[0]: expected an object, found null"},
        {R"({"title":"","lines":[{"amount":1},{"amount":"4111"}]})", "lines[1].amount: expected a number, found text"},
        {R"({"title":"","lines":[{"amount":1.5}]})", "lines[0].amount: expected a whole number of at most 64 bits"},
        {R"({"title":"","lines":[{"amount":9223372036854775808}]})",
         "lines[0].amount: expected a whole number of at most 64 bits"},
        {R"([])", "expected an object, found an array"},
        {R"({"title":""},{"title":""})", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto &[text, failure] : cases)
        EXPECT_EQ(failureOf(text), failure) << text;
}

/// A receipt with the keys of its line beside its own.
struct Receipt {
    QString shop;
    Line line;
    KIVRA_JSON(shop, (line, json::inlined))
};

TEST(Json, AnInlinedRecordTravelsAsKeysBesideTheOthers)
{
    const QJsonObject sent{{"shop", "s"}, {"amount", 3}, {"Note", "n"}};
    const auto receipt = json::decode<Receipt>(sent);
    EXPECT_EQ(receipt.line.amount, 3);
    EXPECT_EQ(receipt.line.note, "n");
    EXPECT_EQ(json::encode(receipt), sent);
    try {
        // The path is "amount" and not "line.amount", because it follows the keys of the JSON,
        // where the inlined record has no level of its own.
        json::decode<Receipt>(QJsonObject{{"shop", "s"}, {"amount", "3"}});
        ADD_FAILURE() << "decoded";
    } catch (const json::Error &error) {
        EXPECT_EQ(error.message(), "amount: expected a number, found text");
    }
}

TEST(Json, TheElementsOfADamagedArrayAreFoundWithoutReadingThem)
{
    using Elements = std::optional<QList<QByteArrayView>>;
    // Commas, brackets and an escaped quote inside a string do not split an element. In
    // `{oops:[},]}` the stray brace inside the open bracket ends nothing, so the 2 after it is
    // still found. An array cut off midway gives its last element as far as it goes. An empty
    // array gives an empty list, while text that is no array gives nothing.
    const std::pair<QByteArrayView, Elements> cases[] = {
        {R"( [1, "a,]\"]", {"b":[1,{}]}] )", QList<QByteArrayView>{"1", R"("a,]\"]")", R"({"b":[1,{}]})"}},
        {R"([{"x":1},{oops:[},]},2])", QList<QByteArrayView>{R"({"x":1})", "{oops:[},]}", "2"}},
        {R"([1,{"a":"b)", QList<QByteArrayView>{"1", R"({"a":"b)"}},
        {"[ ]", QList<QByteArrayView>{}},
        {R"({"a":[1]})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, elements] : cases)
        EXPECT_EQ(json::arrayElements(text), elements) << text.toByteArray().toStdString();
}

}  // namespace
}  // namespace kivra::test
