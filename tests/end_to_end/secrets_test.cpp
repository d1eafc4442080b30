#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

#include <unistd.h>

namespace kivra::test {
namespace {

/// Values that nothing else holds, planted where a customer's secrets go.
constexpr char token[] = "TKN-q7Zr2Xw9Lp";
constexpr char cardNumber[] = "4929381726354019";
constexpr char cvc[] = "958";
constexpr char transactionCode[] = "580372";
constexpr char emailCode[] = "804317";
constexpr char webPassword[] = "PW-h3Kd8sQe";

/// What the process writes to its standard error, from here on, into a file of the test's own.
class CapturedStandardError {
public:
    explicit CapturedStandardError(const QString &path) : m_usual(dup(STDERR_FILENO)), m_file(path)
    {
        EXPECT_TRUE(m_file.open(QIODevice::WriteOnly));
        std::fflush(stderr);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStandardError() { restore(); }
    Q_DISABLE_COPY_MOVE(CapturedStandardError)

    void restore()
    {
        if (m_usual < 0)
            return;
        std::fflush(stderr);
        dup2(m_usual, STDERR_FILENO);
        close(m_usual);
        m_usual = -1;
    }

private:
    int m_usual;
    QFile m_file;
};

class Secrets : public ChatFixture {
public:
    Secrets()
    {
        KivraChatBot::shared().loginToken = token;
        deployment().webLoginId = "kivra-web";
        deployment().webLoginPassword = webPassword;
        host->verifyAnswer = R"({"returnCode":"0000"})";
    }

    void deliverSample(const QString &name)
    {
        bank->deliver(samples.named(name)->envelope);
        polls(1);
        advance(1s);  // The sheet slides up.
    }

    /// Where a leak would be written: each secret, and a three-digit one only beside its name, since three digits
    /// alone occur anywhere.
    static QList<QRegularExpression> traces()
    {
        QList<QRegularExpression> found;
        for (const char *secret : {token, cardNumber, "4929 3817 2635 4019", transactionCode, emailCode, webPassword})
            found << QRegularExpression(QRegularExpression::escape(secret));
        found << QRegularExpression(QString("CVC[^0-9A-Za-z]{0,8}%1").arg(cvc),
                                    QRegularExpression::CaseInsensitiveOption);
        return found;
    }

    /// Every trace of a secret in the text, by where it was found.
    static QStringList tracesIn(const QByteArray &bytes, const QString &where)
    {
        const QString text = QString::fromUtf8(bytes);
        QStringList found;
        for (const QRegularExpression &trace : traces()) {
            if (const QRegularExpressionMatch match = trace.match(text); match.hasMatch())
                found << where + ": " + match.captured();
        }
        return found;
    }

    /// Every trace in the files below the folder that changed since the test began.
    QStringList tracesInFiles(const QString &root) const
    {
        QStringList found;
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            if (file.lastModified() < began || file.size() > 64 * 1024 * 1024)
                continue;
            QFile content(file.filePath());
            if (content.open(QIODevice::ReadOnly))
                found << tracesIn(content.readAll(), file.filePath());
        }
        return found;
    }

    bank::SampleReplies samples = bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder());
    QDateTime began = QDateTime::currentDateTime().addSecs(-1);
};

TEST_F(Secrets, NoFlowLeavesATokenACardACheckCodeOrAOneTimeCodeInTheConsoleOrAFile)
{
    const QString captured = folder.filePath("stderr.txt");
    CapturedStandardError standardError(captured);
    QLoggingCategory::setFilterRules("*.debug=true");  // Every category says all that it has to say.
    open();
    bank->setBot(false);

    deliverSample("open_card");
    type(cardNumber);
    type("1229");
    click(window.get(), "送出");
    advance(1s);

    deliverSample("card_cvc");
    type("0827");
    type(cvc);
    click(window.get(), "送出");
    advance(1s);

    deliverSample("transaction");
    type(transactionCode);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    advance(1s);

    bank->deliver({{"role", "bot"}, {"content", QJsonArray{QJsonObject{{"type", 12}, {"widget", "doSecLogin"}}}}});
    polls(1);
    waitForAnswers();
    say(u"謝謝"_qs);
    polls(1);

    deliverSample("email_code");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/DorvelBank/sendPreEmailOTP") == 1; }));
    waitForAnswers();
    advance(1s);
    type(emailCode);
    click(window.get(), "送出");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/flow/DorvelBank/sendEmailVerifyCode") == 1; }));
    waitForAnswers();
    advance(1s);

    KivraChatBot::shared().closeSDK({});
    advance(1s);
    pumpFor(200ms);
    standardError.restore();
    QLoggingCategory::setFilterRules(everythingTheChatSays);

    // Each secret reached the bank, so the road that it took was the one of a customer.
    QByteArray wire;
    for (const bank::BankRequest &request : bank->received())
        wire += request.query + request.body + request.header("loginToken");
    EXPECT_THAT(tracesIn(wire, "wire"),
                testing::IsSupersetOf({HasText(cardNumber), HasText(cvc), HasText(emailCode), HasText(token)}));
    EXPECT_THAT(host->heard, Contains(HasText("checkVerifyCode")));

    QStringList leaks = tracesIn(consoleLog.join('\n').toUtf8(), "console");
    QFile error(captured);
    ASSERT_TRUE(error.open(QIODevice::ReadOnly));
    leaks << tracesIn(error.readAll(), "standard error");
    QStringList roots{folder.path(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                      QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
    roots.removeDuplicates();
    for (const QString &root : std::as_const(roots)) {
        if (!root.isEmpty() && root != captured)
            leaks << tracesInFiles(root);
    }
    leaks.removeAll(QString());
    // The captured error itself lies in the folder and was read above.
    leaks.removeIf([&](const QString &leak) { return leak.startsWith(captured); });
    EXPECT_THAT(leaks, IsEmpty());
}

}  // namespace
}  // namespace kivra::test
