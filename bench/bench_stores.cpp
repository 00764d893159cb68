// Saves and loads a preset store of 100 presets, each a snapshot of 50 lamps. Prints the time each
// way as the user waits for it (median wall clock) and as processor time (best run, steadier on a
// busy machine), then where the processor time goes.
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PrivateFile.h"
#include "platform/PropertyList.h"
#include "support/FigureRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int presetCount = 100;
constexpr int lampsPerPreset = 50;
constexpr int runs = 15;
// The one limit serves both the save and load rows, for wall median and processor best alike;
// targetRow scales it to 50000 microseconds.
constexpr double targetMilliseconds = 50;

// Each lamp's state is built from its index and the preset's, so the presets differ: preset 3,
// lamp 4 gives bri 7, on (even lamp), hue 728; the modulo keeps bri within 0 to 254. Lamps are
// numbered from 1 after parsing, and updateURLs runs only once all lights are set.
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

// Processor time of the whole process, all threads, in milliseconds: 2 s plus 500000 ns gives
// 2000.5.
double processorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Times {
    std::vector<double> wall;
    std::vector<double> processor;
    // Sorts the wall times in place and takes the upper middle; with 15 runs that is index 7, the
    // eighth smallest.
    double median() {
        std::sort(wall.begin(), wall.end());
        return wall[wall.size() / 2];
    }
    // The fastest run's processor time.
    double best() const { return *std::min_element(processor.begin(), processor.end()); }
};

// Both clocks are recorded even when the work reports failure, so every Times gets one entry per
// call; the result only tells the caller whether to stop.
bool measure(Times& times, const std::function<bool()>& work) {
    QElapsedTimer wall;
    wall.start();
    const double processor = processorMilliseconds();
    const bool done = work();
    times.processor.push_back(processorMilliseconds() - processor);
    times.wall.push_back(double(wall.nsecsElapsed()) / 1e6);
    return done;
}

// Figures are kept in milliseconds; the rows take microseconds.
void row(const QString& figure, double ours, const QString& part) {
    // Figures are in milliseconds: 1.5 ms becomes 1500 microseconds for the row.
    Bench::printRow(figure, Bench::microseconds(ours * 1000), part, QStringLiteral("-"));
}

void targetRow(const QString& figure, double ours) {
    Bench::printLimitRow(figure, ours * 1000, targetMilliseconds * 1000, Bench::microseconds);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Set before the shared store is first made, so the store starts in an empty temporary data
    // folder.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());

    auto store = RZLumettaPresetStore::sharedStore();
    for (int preset = 0; preset < presetCount; ++preset)
        store->createPreset()->setHue(fiftyLampBridge(preset));
    // Archived into a variant once, outside the timing, so the encode step below measures only the
    // archiving of this same array on every run.
    const QVariant presets = KeyedArchiver::arrayValue(store->allPresets());
    const QString path = store->presetArchivePath();

    Times save, load, encode, write, parse, decode;
    QByteArray bytes;
    for (int run = 0; run < runs; ++run) {
        if (!measure(save, [&] { return store->save(); })) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        // Dropping the shared store makes the next sharedStore() build a fresh one, so the timed
        // call is the load; the count check then proves all 100 presets came back.
        RZLumettaPresetStore::resetForTests();
        measure(load, [] { return RZLumettaPresetStore::sharedStore() != nullptr; });
        if (RZLumettaPresetStore::sharedStore()->allPresets().size() != presetCount) {
            std::fprintf(stderr, "load gave another number of presets\n");
            return 1;
        }

        // The four parts repeat the steps of save and load separately on the same bytes; the write
        // goes to the store's own archive path.
        measure(encode, [&] {
            bytes = KeyedArchiver::archivedDataWithRootObject(presets);
            return true;
        });
        measure(write, [&] { return PrivateFile::writeAtomically(path, bytes); });
        measure(parse, [&] { return PropertyList::parse(bytes).has_value(); });
        measure(decode, [&] {
            return KeyedUnarchiver::unarchiveObjectWithData(bytes, RZLumettaPreset::decodableClasses()).has_value();
        });
    }

    // The size is the archive's after the last write, in decimal megabytes: 2,345,678 bytes shows
    // as 2.3.
    const QString store100 = QStringLiteral("preset store of %1 presets x %2 lamps (%3 MB)")
                                 .arg(presetCount)
                                 .arg(lampsPerPreset)
                                 .arg(double(QFileInfo(path).size()) / 1e6, 0, 'f', 1);
    targetRow(QStringLiteral("save, ") + store100 + QStringLiteral(", wall median"), save.median());
    targetRow(QStringLiteral("load, ") + store100 + QStringLiteral(", wall median"), load.median());
    // Processor rows use the best run, wall rows the median, as the opening comment says.
    targetRow(QStringLiteral("save, processor time, best"), save.best());
    targetRow(QStringLiteral("load, processor time, best"), load.best());
    row(QStringLiteral("save: archive in memory, processor best"), encode.best(), QStringLiteral("part of save"));
    row(QStringLiteral("save: atomic file write, processor best"), write.best(), QStringLiteral("part of save"));
    row(QStringLiteral("load: binary property list read, processor best"), parse.best(),
        QStringLiteral("part of load"));
    // The unarchiver reads the property list itself: decoding is what it adds to the read.
    row(QStringLiteral("load: objects decoded, processor best"), decode.best() - parse.best(),
        QStringLiteral("part of load"));
    return 0;
}
