#include "support/paths.h"
#include "transcript_support.h"

#include <QDir>
#include <QPainter>

namespace kivra::test {
namespace {

/// Saves the view as it would look on a screen of three device pixels to the point.
void saveAtScale3(QWidget *view, const QString &name)
{
    QImage picture(view->size() * 3, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(3);
    picture.fill(Qt::transparent);
    view->render(&picture);
    QDir().mkpath(buildPath("gallery"));
    EXPECT_TRUE(picture.save(buildPath("gallery/" + name + "@3x.png")));
}

class Gallery : public TranscriptFixture {
public:
    void showConversation()
    {
        append(textRow(u"您好，我是您的智能理財助理，請問今天想辦理什麼業務呢？"_qs));
        append(textRow(u"我想查詢我的帳戶餘額"_qs, MockUser::customer()));
        append(textRow(u"好的，您的活期存款帳戶目前可用餘額為新臺幣 128,560 元。若您需要轉帳、繳費或查詢近期交易明細，"
                       u"也可以直接告訴我。"_qs));
        append(rowOf(kinds::AnnotationTwo{{.title = u"以上資料僅供參考，實際金額以本行帳務系統為準。"_qs}},
                     MockUser::assistant(), {false, false}));
        append(rowOf(kinds::Annotation{{.title = u"注意事項"_qs}}, MockUser::assistant(), {false, true}));
        kinds::AnnotationThree notice;
        notice.model.title = u"個人資料蒐集告知事項"_qs;
        append(rowOf(notice, MockUser::assistant(), {false, true}));
        append(rowOf(kinds::Photo{{{ImageType::photo, "placeholder"}, {}, {150, 150}}}));
        append(textRow(u"OK"_qs, MockUser::customer()));

        DorvelContent content;
        content.showText = u"這個回答對您有幫助嗎？"_qs;
        content.replyText = u"謝謝您的回饋，我們會持續改進服務品質！"_qs;
        DorvelLinkList yes, no, unsure;
        yes.lText = u"很有幫助"_qs;
        no.lText = u"沒有幫助"_qs;
        unsure.lText = u"還不確定"_qs;
        content.linkList = QList{yes, no, unsure};
        const auto faq = [&](FaqReplyOptionType type) {
            return rowOf(kinds::FaqReplyOption{{type, content}}, MockUser::assistant(), {true, false});
        };
        append(faq({FaqReplyOptionType::showText}));
        append(faq({FaqReplyOptionType::showList}));
        append(faq({FaqReplyOptionType::showReply, 0}));
        append(textRow(u"謝謝"_qs, MockUser::customer()));
        transcript->setTypingIndicator(rowOf(kinds::TypingIndicator{}, MockUser::assistant(), {false, true}));
        settle();
    }
};

TEST_F(Gallery, AConversationOfEveryKindOfRowIsWellDrawn)
{
    window->resize(375, 1400);
    showConversation();
    transcript->scrollToBottom();
    advance(300ms);
    expectWellDrawn(*this, transcript, "transcript");
    saveAtScale3(transcript, "transcript");

    transcript->list().scrollTo(0);
    settle();
    expectWellDrawn(*this, transcript, "transcript-top");
}

}  // namespace
}  // namespace kivra::test
