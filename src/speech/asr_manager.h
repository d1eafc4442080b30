#pragma once

#include "platform/microphone.h"

namespace kivra {

/// The recorder of the speech sessions: it keeps the microphone open from start() to stop(), and only then hands its
/// frames on.
class AsrManager : public QObject {
    Q_OBJECT

public:
    explicit AsrManager(Microphone &microphone, QObject *parent = nullptr);
    ~AsrManager() override;

    /// True when recording, also when it already was. A start that fails leaves the microphone released.
    bool start();

    /// True when not recording afterwards.
    bool stop();

    bool isRunning() const { return m_isRunning; }

    Microphone &microphone() const { return m_microphone; }

signals:
    void onAudioData(const QByteArray &frame);
    void onAudioLevel(float decibels);
    /// The microphone gave up by itself.
    void onError();

private:
    Microphone &m_microphone;
    bool m_isRunning = false;
};

}  // namespace kivra
