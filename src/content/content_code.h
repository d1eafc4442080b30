#pragma once

#include <QtGlobal>

namespace kivra {

/// The values of `DorvelContent::type` that stand for a kind of message.
struct ContentCode {
    enum : qint64 {
        text = 1,
        cards = 2,
        linkList = 4,
        picture = 5,
        dataList = 7,
        dateCards = 9,
        countdownCards = 10,
        annotation = 11,
        floatingStyle = 12,
        annotationTwo = 13,
        creditBill = 14,
        annotationThree = 16,
        annotatedCards = 19,
        otherPicture = 20,
        qrMessage = 30,
        faqReplyOption = 100,
        goToPXW = 200,
        doInitNotify = 300,
    };
};

}  // namespace kivra
