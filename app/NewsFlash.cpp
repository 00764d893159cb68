// The news polls and flashing all lamps, on news and from "Flash Lights".
#include "app/RZLumettaAppDelegate.h"

#include "app/NewsFreshness.h"
#include "app/NewsPoller.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/BridgeOperation.h"

namespace {

// Every lamp of a fresh read, in list order; a bridge that gives no lamps gets nothing.
void flashAllLamps() {
    runBridgeOperation([](const std::shared_ptr<RZHue>& hue) {
        for (const auto& light : hue->lights())
            light->flashRepeatedly();
    });
}

} // namespace

NewsPoller& RZLumettaAppDelegate::newsPoller() {
    if (!m_newsPoller)
        m_newsPoller = new NewsPoller(this);
    return *m_newsPoller;
}

// Both sources now, then every minute for the rest of the run.
void RZLumettaAppDelegate::startTimers() {
    timerFireMethod();
    timerfacebook();
    newsPoller().startPolling([this] { timerFireMethod(); }, [this] { timerfacebook(); });
}

void RZLumettaAppDelegate::timerFireMethod() {
    newsPoller().pollMentions(flashAllLamps);
}

void RZLumettaAppDelegate::timerfacebook() {
    newsPoller().requestNotifications([this](const QByteArray& body) { requestHasFinishedWithData(body); });
}

void RZLumettaAppDelegate::requestHasFinishedWithData(const QByteArray& data) {
    if (NewsFreshness::isFresh(NewsFreshness::notificationsUpdateTime(data), QDateTime::currentDateTimeUtc()))
        flashAllLamps();
}

void RZLumettaAppDelegate::makeflash(MenuItem*) {
    flashAllLamps();
}
