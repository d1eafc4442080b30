/*
 * Passes the microphone's frames and levels on while one flag is set, and drops them otherwise.
 * The flag is set only after the device has started and cleared before it is stopped, so a frame
 * arriving during either call goes nowhere.
 */
#include "speech/asr_manager.h"

#include "base/console.h"

namespace kivra {

AsrManager::AsrManager(Microphone &microphone, QObject *parent) : QObject(parent), m_microphone(microphone)
{
    connect(&m_microphone, &Microphone::frameRecorded, this, [this](const QByteArray &frame) {
        if (m_isRunning && !frame.isEmpty())
            emit onAudioData(frame);
    });
    connect(&m_microphone, &Microphone::levelMeasured, this, [this](float decibels) {
        if (m_isRunning)
            emit onAudioLevel(decibels);
    });
    connect(&m_microphone, &Microphone::failed, this, [this] {
        if (!m_isRunning)
            return;
        // Cleared first, so that a slot of onError() that calls start() really reopens the
        // microphone.
        m_isRunning = false;
        emit onError();
    });
}

AsrManager::~AsrManager()
{
    stop();
}

bool AsrManager::start()
{
    if (m_isRunning)
        return true;
    if (!m_microphone.start()) {
        console::log("Error: Failed starting the microphone");
        m_microphone.stop();
        return false;
    }
    m_isRunning = true;
    return true;
}

bool AsrManager::stop()
{
    if (!m_isRunning)
        return true;
    m_isRunning = false;
    m_microphone.stop();
    return true;
}

}  // namespace kivra
