#include "end_to_end/chat_fixture.h"

#include "bank/sample_replies.h"

namespace kivra::test {
namespace {

/// Every sample reply of the demo, as a customer sees it after the greeting, saved as gallery/reply_<name>.png.
class Gallery : public ChatFixture, public testing::WithParamInterface<QString> {};

TEST_P(Gallery, EverySampleReplyIsWellDrawn)
{
    const std::optional<bank::SampleReply> sample =
        bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).named(GetParam());
    ASSERT_TRUE(sample);
    open();
    bank->setBot(false);
    bank->deliver(sample->envelope);
    polls(1);
    waitForAnswers();  // Pictures that load.
    pumpFor(200ms);    // Pages that load.
    advance(2s);
    expectWellDrawn(*this, window.get(), "reply_" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Gallery, testing::ValuesIn(bank::SampleReplies::fromFolder(bank::SampleReplies::sourceFolder()).names()),
    [](const testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

}  // namespace
}  // namespace kivra::test
