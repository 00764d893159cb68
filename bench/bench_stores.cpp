// Saves and loads a preset store of 100 presets, each a snapshot of 50 lamps, and prints the
// time each way (median and best of several runs).
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/RZLumettaPresetStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int presetCount = 100;
constexpr int lampsPerPreset = 50;
constexpr int runs = 9;

std::shared_ptr<RZHue> fiftyLampBridge(int preset) {
    auto hue =
        RZHue::initWithHueHost(QStringLiteral("192.168.1.20"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    QList<std::shared_ptr<RZHueLight>> lights;
    for (int lamp = 0; lamp < lampsPerPreset; ++lamp) {
        auto light = RZHueLight::init();
        const QJsonObject state{{"on", lamp % 2 == 0},
                                {"bri", (preset + lamp) % 255},
                                {"hue", 182 * lamp},
                                {"sat", 200},
                                {"xy", QJsonArray{0.4, 0.3 + lamp / 1000.0}},
                                {"ct", 300},
                                {"colormode", "hs"},
                                {"reachable", true}};
        light->readFromJSONDictionary(QJsonValue(QJsonObject{{"name", QStringLiteral("Lamp %1").arg(lamp)},
                                                             {"type", "Extended color light"},
                                                             {"modelid", "LCT007"},
                                                             {"swversion", "5.105.0.21169"},
                                                             {"state", state}}));
        light->setNumber(lamp + 1);
        lights.append(light);
    }
    hue->setLights(lights);
    hue->updateURLs();
    return hue;
}

double milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-5s median %7.2f ms   best %7.2f ms   (target under 50 ms)\n", what, times[times.size() / 2],
                times.front());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    auto store = RZLumettaPresetStore::sharedStore();
    for (int preset = 0; preset < presetCount; ++preset)
        store->createPreset()->setHue(fiftyLampBridge(preset));

    std::vector<double> saves, loads;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!store->save()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        saves.push_back(milliseconds(timer));

        RZLumettaPresetStore::resetForTests();
        timer.restart();
        const auto loaded = RZLumettaPresetStore::sharedStore();
        loads.push_back(milliseconds(timer));
        if (loaded->allPresets().size() != presetCount) {
            std::fprintf(stderr, "load gave %lld presets\n", qlonglong(loaded->allPresets().size()));
            return 1;
        }
    }
    std::printf("%d presets x %d lamps, archive %lld bytes\n", presetCount, lampsPerPreset,
                qlonglong(QFileInfo(store->presetArchivePath()).size()));
    report("save", saves);
    report("load", loads);
    return 0;
}
