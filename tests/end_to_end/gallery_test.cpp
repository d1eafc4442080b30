#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"

#include <QJsonArray>

namespace kivra::test {
namespace {

/// A sample reply and the width of the phone that shows it.
struct Shown {
    QString name;
    int width = 375;
};

QList<Shown> everySampleAtEveryWidth()
{
    QList<Shown> all;
    for (const QString &name : bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).names()) {
        for (const int width : {320, 375, 430})
            all << Shown{name, width};
    }
    return all;
}

/// Every sample reply of the demo, as a customer sees it after the greeting on the narrowest phone, the usual one and
/// the widest, saved as gallery/reply_<name>_320.png, reply_<name>.png and reply_<name>_430.png.
class Gallery : public ChatFixture, public testing::WithParamInterface<Shown> {};

TEST_P(Gallery, EverySampleReplyIsWellDrawn)
{
    const std::optional<bank::SampleReply> sample =
        bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(GetParam().name);
    ASSERT_TRUE(sample);
    window->resize(GetParam().width, window->height());
    open();
    bank->setBot(false);
    bank->deliver(sample->envelope);
    polls(1);
    waitForAnswers();  // Pictures that load.
    pumpFor(200ms);    // Pages that load.
    // What takes itself down, as an announcement does after its time, is drawn while the customer still sees it.
    const QJsonArray records = sample->envelope.value("content").toArray();
    if (std::ranges::none_of(records, [](const QJsonValue &record) { return record["closeTime"].toInt() > 0; }))
        advance(2s);
    const QString suffix = GetParam().width == 375 ? QString() : QString("_%1").arg(GetParam().width);
    expectWellDrawn(*this, window.get(), "reply_" + GetParam().name + suffix);
    // Whatever the reply opened over the chat dims its title bar as it dims the chat, or neither.
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(4, 4)).name(), QColor(shown.pixel(4, 50)).name()) << "the title bar and the chat";
}

INSTANTIATE_TEST_SUITE_P(Replies, Gallery, testing::ValuesIn(everySampleAtEveryWidth()),
                         [](const testing::TestParamInfo<Shown> &info) {
                             return QString("%1_%2").arg(info.param.name).arg(info.param.width).toStdString();
                         });

}  // namespace
}  // namespace kivra::test
