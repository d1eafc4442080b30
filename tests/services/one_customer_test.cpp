/*
 * Holds the bank's sample replies against the ledger and against one another, as one customer
 * would see them side by side. The first test runs a table of rules over each sample; a rule takes
 * a sample's envelope and returns its faults as texts, an empty list meaning that the rule is
 * kept. The second test picks samples by name and compares their dates, sums and telephone
 * numbers. Most checks reach their fields through a recursive visitor that passes each nested
 * object together with its key, and the samples are read once and shared by all of this.
 */
#include "bank/ledger.h"
#include "bank/sample_replies.h"
#include "support/fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace kivra::test {
namespace {

using bank::Ledger;
using bank::SampleReplies;

// The samples are read at the first call and kept for the whole run, so both tests and the payee
// lookup inside a rule work on the same set.
const SampleReplies &samples()
{
    static const SampleReplies all = SampleReplies::fromFolder(SampleReplies::sourceFolder());
    return all;
}

/// Calls `visit` on every object inside the value, the value itself first, with the key that holds it.
void walk(const QJsonValue &value, const std::function<void(const QString &key, const QJsonObject &)> &visit,
          const QString &key = {})
{
    // An array hands its own key down to its items: each object in "cTexts": [...] is visited with
    // the key "cTexts". The key comparisons in the rules rest on this.
    if (value.isArray()) {
        for (const QJsonValue item : value.toArray())
            walk(item, visit, key);
        return;
    }
    // Texts and numbers end the descent; they are seen only through the object that holds them.
    if (!value.isObject())
        return;
    visit(key, value.toObject());
    // The object is kept in a local, because toObject() returns a new object at each call and
    // begin() and end() must belong to the same one.
    const QJsonObject object = value.toObject();
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        walk(entry.value(), visit, entry.key());
}

QString text(const QJsonObject &object, const char *key)
{
    // A missing key and a value that is not a text both read as an empty text, so a JSON number is
    // not seen by the checks that use this.
    return object.value(QLatin1String(key)).toString();
}

qint64 figure(const QString &written)
{
    // "12,345" becomes 12345. The text is copied first because remove() changes it in place; a
    // text that is not a whole number, an empty one too, gives 0.
    return QString(written).remove(',').toLongLong();
}

/// Every text of the sample, as one.
QString allText(const QJsonObject &envelope)
{
    // The compact form puts no space after a colon, which the search for "bankNo":"..." below
    // depends on. Chinese text stays readable in it, so a branch can be searched for by name.
    return QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

/// The customer's own accounts, wherever a sample names one: each must be one of the bank's, named by its number.
QStringList ownAccountsShown(const QJsonObject &envelope)
{
    // Repeated numbers are kept, and an object without its number adds an empty text, which is
    // then looked up like any other.
    QStringList numbers;
    walk(envelope, [&](const QString &key, const QJsonObject &object) {
        if (key == "accountList")
            numbers << text(object, "accountNumber");
        // A dataList also carries the plans of an instalment form, which have no account number,
        // so the key alone does not tell.
        if (key == "dataList" && object.contains("accountNum"))
            numbers << text(object, "accountNum");
        if (key == "accountListID")
            numbers << text(object, "toActno");
        // "轉入帳戶" is the customer's own account, while "轉入帳號", one character apart, is counted
        // among the payees below.
        if (key == "cTexts" && (text(object, "cLabel") == "轉出帳號" || text(object, "cLabel") == "轉入帳戶"))
            numbers << text(object, "cDesc");
        // The type stands on the card and the number in its row of class "1". The rows are read
        // from the card here, since a row visited by itself does not tell what card it is on.
        if (text(object, "cTextType") == "account") {
            for (const QJsonValue row : object.value("cTexts").toArray()) {
                if (text(row.toObject(), "cTextClass") == "1")
                    numbers << text(row.toObject(), "cText");
            }
        }
    });
    return numbers;
}

/// The numbers that a sample names as another's account: the payees.
QStringList payeesShown(const QJsonObject &envelope)
{
    QStringList numbers;
    walk(envelope, [&](const QString &key, const QJsonObject &object) {
        // The field is the same toActno as in accountListID above; only the key of the list tells
        // a payee from the customer's own account.
        if (key == "accountListTransfer" || key == "accountListCommon")
            numbers << text(object, "toActno");
        if (key == "cTexts" && text(object, "cLabel") == "轉入帳號")
            numbers << text(object, "cDesc");
    });
    return numbers;
}

/// The faults that one rule finds in one sample.
using Rule = std::function<QStringList(const QJsonObject &envelope)>;

/// The rules that every sample keeps, each a thing that a customer would see contradicted.
const QList<std::pair<const char *, Rule>> &rules()
{
    // Each entry pairs the words shown on a failure with its check. A new rule needs only a new
    // entry here, and the first test then applies it to all samples.
    static const QList<std::pair<const char *, Rule>> all{
        {"every own account is one of the customer's accounts, and every other number a payee's",
         [](const QJsonObject &envelope) {
             QStringList faults;
             // A number in an own account's place must be in the ledger. Being a payee somewhere
             // does not excuse it, unlike in the wider search below.
             for (const QString &number : ownAccountsShown(envelope)) {
                 if (!Ledger().account(number))
                     faults << number;
             }
             // Payees are gathered from all samples, not just this one, because one sample may
             // list a payee and another only mention the number.
             QStringList payees;
             for (const QString &name : samples().names())
                 payees += payeesShown(samples().named(name)->envelope);
             // Takes three groups of digits joined by hyphens, with an optional single digit
             // behind. 012-345-678901 matches; the date 2024-05-20 does not, its last group being
             // too short, nor does 02-2345-6789, its first group being too short. The looks behind
             // and ahead keep it from matching a piece of a longer number.
             static const QRegularExpression accountNumber(
                 QStringLiteral(R"((?<![\d-])\d{3,4}-\d{2,4}-\d{4,7}(?:-\d)?(?![\d-]))"));
             for (const QRegularExpressionMatch &found : accountNumber.globalMatch(allText(envelope))) {
                 if (!Ledger().account(found.captured()) && !payees.contains(found.captured()))
                     faults << found.captured();
             }
             return faults;
         }},
        {"every balance is the one that the bank holds for the account",
         [](const QJsonObject &envelope) {
             // Filling in the ledger's balances must leave the sample as it was. On a difference
             // the whole filled sample is reported, so the wrong balance is found by comparing the
             // two.
             const QJsonObject filled = Ledger().filled(envelope);
             return filled == envelope ? QStringList() : QStringList{allText(filled)};
         }},
        {"the customer's own accounts are at the bank's own code and name, in words of the bank",
         [](const QJsonObject &envelope) {
             QStringList faults;
             // Two Latin letters in a row make a fault, a single one does not: "A 帳戶" passes and
             // "ABC 帳戶" fails.
             static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
             walk(envelope, [&](const QString &key, const QJsonObject &object) {
                 if (key == "accountListID" && (text(object, "toBankno") != Ledger::ownBankCode ||
                                                text(object, "toBankname") != Ledger::ownBankName))
                     faults << text(object, "toBankno") + ' ' + text(object, "toBankname");
                 // This stands before the early return below, since an object with a list of banks
                 // need not be an account card.
                 if (object.contains("bankList") &&
                     !allText(object).contains(QString("\"bankNo\":\"%1\"").arg(Ledger::ownBankCode)))
                     faults << "a list of banks without the bank's own";
                 if (text(object, "cTextType") != "account" && key != "accountList" && key != "accountListID")
                     return;
                 // Names that the card lacks come out as empty texts, which the pattern cannot
                 // match, so their presence needs no test.
                 QStringList names{text(object, "cTitle"), text(object, "productName"), text(object, "nickName")};
                 for (const QJsonValue row : object.value("cTexts").toArray())
                     names << text(row.toObject(), "cLabel");
                 for (const QString &name : names) {
                     if (latin.match(name).hasMatch())
                         faults << name;
                 }
             });
             return faults;
         }},
        {"a serial of a moment is of the moment that its card shows, which has come",
         [](const QJsonObject &envelope) {
             QStringList faults;
             // At nine in the morning a sample's 10:32 is still to come today: it is of the day before, its serial too.
             for (const QTime time : {QTime(9, 0), QTime(23, 50)}) {
                 // A fixed day and two fixed times keep the outcome independent of the clock of
                 // the machine that runs the test.
                 const QDateTime now(QDate(2031, 3, 3), time);
                 const QJsonObject served =
                     QJsonDocument::fromJson(bank::asOfDay(QJsonDocument(envelope).toJson(), now)).object();
                 walk(served, [&](const QString &, const QJsonObject &card) {
                     // A card whose date is missing or written otherwise gives an invalid moment,
                     // and its serials are then passed over.
                     const QDateTime shown = QDateTime::fromString(text(card, "cDate"), "yyyy/MM/dd HH:mm");
                     for (const QJsonValue row : card.value("cTexts").toArray()) {
                         // Capital letters, twelve digits for the minute, then any further digits.
                         // On a card of 2031/03/02 10:32, AB20310302103207 passes, its twelve
                         // digits being 203103021032.
                         static const QRegularExpression serial(QStringLiteral("^[A-Z]+(\\d{12})\\d*$"));
                         const QRegularExpressionMatch found = serial.match(text(row.toObject(), "cText"));
                         if (!found.hasMatch() || !shown.isValid())
                             continue;
                         if (found.captured(1) != shown.toString("yyyyMMddHHmm") || shown > now)
                             faults << found.captured() + " beside " + text(card, "cDate");
                     }
                 });
             }
             return faults;
         }},
        {"a plan of instalments pays its principal in equal parts, and its total is principal and interest",
         [](const QJsonObject &envelope) {
             QStringList faults;
             walk(envelope, [&](const QString &, const QJsonObject &form) {
                 if (text(form, "widget") != "doInstallment")
                     return;
                 // The form's amount is the principal, while the amount of a plan below is what
                 // one part pays.
                 const qint64 principal = figure(text(form, "amount"));
                 for (const QJsonValue value : form.value("dataList").toArray()) {
                     const QJsonObject plan = value.toObject();
                     const qint64 parts = figure(text(plan, "instNum"));
                     const double rate = text(plan, "rate").remove('%').toDouble() / 100;
                     // The rate applies to the full principal for each part. With 12,000 in 12
                     // parts at 0.5%, a part is 1,000, the interest 12,000 × 0.005 × 12 = 720 and
                     // the total 12,720. The total is not the parts added up: 10,000 in 3 parts
                     // gives 3,333 each, which would lose 1.
                     if (figure(text(plan, "amount")) != std::llround(double(principal) / double(parts)) ||
                         figure(text(plan, "totalAmt")) != principal + std::llround(double(principal) * rate * parts))
                         faults << allText(plan);
                 }
             });
             return faults;
         }},
        {"figures are written as the cards write them: thousands apart, a fall and its share both signed, a unit "
         "beside a figure",
         [](const QJsonObject &envelope) {
             QStringList faults;
             // Finds only what is surely wrong, four or more digits in a row without a separator,
             // because the fields it is used on may also hold words or nothing.
             static const QRegularExpression plainFigure(QStringLiteral(R"(^[+-]?\d{4,}(\.\d+)?$)"));
             // The stricter pattern, for a text beside a currency: all of it must be a figure.
             // "1,234.50" and "-12" pass; "12,34" and an empty text fail.
             static const QRegularExpression written(QStringLiteral(R"(^[+-]?\d{1,3}(,\d{3})*(\.\d+)?$)"));
             walk(envelope, [&](const QString &, const QJsonObject &object) {
                 // A list that sorts its prices (tradingPrice) reads them as numbers only without separators.
                 for (const char *key : {"price", "cAmount", "amount", "totalAmt", "billAmount"}) {
                     if (plainFigure.match(text(object, key)).hasMatch())
                         faults << text(object, key);
                 }
                 const QString unit = text(object, "cUnit");
                 if ((unit == "NT$" || unit == "TWD" || unit == "USD" || unit == "JPY") && object.contains("cText") &&
                     !written.match(text(object, "cText")).hasMatch())
                     faults << unit + text(object, "cText");
                 const QString change = text(object, "quoteChange");
                 // The share is searched for a minus anywhere, so one in brackets counts too:
                 // "-1.20" agrees with "(-0.85%)" but not with "0.85%".
                 if (!change.isEmpty() && (change.startsWith('-') != text(object, "quoteChangePercent").contains('-')))
                     faults << change + ' ' + text(object, "quoteChangePercent");
             });
             return faults;
         }},
    };
    return all;
}

/// Every sample that the bank can send, a new one too, keeps the rules of one customer with one set of accounts.
TEST(OneCustomer, EverySampleShowsTheSameAccountsAndFiguresThatAddUp)
{
    // Without this, a folder that yields no samples would let the loop below pass with nothing
    // checked.
    ASSERT_GT(samples().names().size(), 50);
    for (const QString &name : samples().names()) {
        for (const auto &[rule, check] : rules()) {
            // Names the sample and the rule in the failure; the check does not stop the test, so
            // one run shows all faults.
            SCOPED_TRACE(QString("%1: %2").arg(name, rule).toStdString());
            EXPECT_THAT(check(samples().named(name)->envelope), IsEmpty());
        }
    }
}

/// What the samples say of one card's bill, its limit and its notices agrees from one sample to the next.
TEST(OneCustomer, TheBillTheLimitAndTheNoticesAgree)
{
    const auto items = [](const QString &name) { return samples().named(name)->envelope.value("content").toArray(); };
    const auto row = [](const QJsonArray &content, const QString &label) {
        QString found;
        // When several rows bear the label the last one counts, and when none does the text is
        // empty.
        walk(content, [&](const QString &key, const QJsonObject &object) {
            if (key == "cTexts" && text(object, "cLabel") == label)
                found = text(object, "cText");
        });
        return found;
    };
    const QJsonObject bill = items("credit_bill").first().toObject();
    // The bill gives only month and day. The year 2024 is put in front because the samples' dates
    // are reckoned from 2024/5/20, as the shift below shows.
    const QDate statement = QDate::fromString("2024/" + text(bill, "billDay"), "yyyy/MM/dd");
    const QDate due = QDate::fromString("2024/" + text(bill, "billDueDay"), "yyyy/MM/dd");
    // The limit's day of the statement, as it is served on any day.
    for (const QDate today : {QDate(2024, 5, 20), QDate(2026, 12, 31), QDate(2031, 3, 3)}) {
        const QString served = QString::fromUtf8(bank::asOfDay(
            QJsonDocument(samples().named("card_tagged_rows")->envelope).toJson(QJsonDocument::Compact), today));
        // The statement must move by as many days as lie between 2024/5/20 and the day of serving:
        // none for the first day, 955 for 2026/12/31.
        const QDate moved = statement.addDays(QDate(2024, 5, 20).daysTo(today));
        EXPECT_TRUE(served.contains(QString("每月 %1 日").arg(moved.day()))) << today.toString().toStdString();
    }
    // The limit used is the bill, with what is spent since, foreign spending at the bank's selling rate.
    qint64 billed = figure(QString(text(bill, "billCurrentBalance")).remove(QRegularExpression("[^\\d,]")));
    // Summed with its fractions and rounded once at the end, so that the rounding of single
    // amounts does not add up.
    double unbilled = 0;
    for (const QJsonValue value :
         items("card_sum_v").first().toObject().value("cards").toArray().first().toObject().value("cTexts").toArray()) {
        const QJsonObject amount = value.toObject().value("cAmtList").toArray().first().toObject();
        // 100 USD count as 3,241.5; an amount in any other unit is added as it stands.
        unbilled += text(amount, "cAmount").remove(',').toDouble() * (text(amount, "cUnit") == "USD" ? 32.4150 : 1);
    }
    const QJsonArray limit = items("card_tagged_rows");
    // A limit of 200,000 with 150,000 available means 50,000 used, which a bill of 45,000 and
    // 5,000 spent since would match.
    EXPECT_EQ(figure(row(limit, "信用額度")) - figure(row(limit, "可用額度")), billed + std::llround(unbilled));
    // No maintenance on the day that the bill is due.
    static const QRegularExpression day(QStringLiteral(R"((\d{4})/(\d\d)/(\d\d)|(\d{1,2}) 月 (\d{1,2}) 日)"));
    for (const QString &notice : {QString("header_on_top"), QString("notice_board")}) {
        const QRegularExpressionMatch found = day.match(allText(samples().named(notice)->envelope));
        // Stops here when a notice shows no date, since an invalid date would differ from the due
        // day and pass unnoticed.
        ASSERT_TRUE(found.hasMatch()) << notice.toStdString();
        const QDate on = found.hasCaptured(1)
                             ? QDate(found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3).toInt())
                             : QDate(2024, found.captured(4).toInt(), found.captured(5).toInt());
        EXPECT_NE(on.toString(Qt::ISODate).toStdString(), due.toString(Qt::ISODate).toStdString())
            << notice.toStdString();
    }
    // One telephone number for the branch, in the bubble as on its card.
    QStringList phones;
    // Numbers are compared as written, so "(02) 2345-6789" and "02-2345-6789" count as two and
    // fail the test.
    static const QRegularExpression phone(QStringLiteral(R"(\(0\d\) ?\d{4}-\d{4}|0\d-\d{4}-\d{4})"));
    for (const QString &name : samples().names()) {
        const QString all = allText(samples().named(name)->envelope);
        // In a sample that names the branch, each telephone number counts, not only the one beside
        // the name.
        if (!all.contains("信義分行"))
            continue;
        for (const QRegularExpressionMatch &found : phone.globalMatch(all))
            phones << found.captured();
    }
    phones.removeDuplicates();
    // Finding no number at all fails as well.
    EXPECT_THAT(phones, SizeIs(1)) << phones.join(", ").toStdString();
}

}  // namespace
}  // namespace kivra::test
