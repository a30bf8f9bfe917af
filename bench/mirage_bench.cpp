// mirage_bench: the in-process benchmarks behind scripts/bench. Each prints one JSON
// object a line, which the script gathers into its table.
//
//   mirage_bench physics LEVEL [--points K] [--steps M]
//       Plays the level's recorded run to K points spread over it; at each it copies
//       the physics into a plain Box2D world (bench/PlainWorld.h) and times M single
//       steps of the runtime's physics and M of the plain world, taking turns step by
//       step so both meet the same machine state. Prints the mean and 99th percentile
//       of both, in microseconds, and how many moving bodies (over all points) ended
//       more than a centimetre from their copies.
//   mirage_bench replay LEVEL
//       Times the frames of the level's recorded run headless, from its first frame to
//       the screen after it (loading left out), and prints how many times faster than
//       real time that is.
//   mirage_bench inprocess LEVEL
//       Replays the level's pinned run (tests/runs) in a second engine as a window does
//       (app/RunReplay.h), in slices of 2 ms of wall time, twice: as the check after a
//       level, and as the ghost at a level's start (the hero's path kept). Prints for
//       each the slices it took (display frames at 60 Hz), the processor time of the
//       longest slice and the 99th percentile in milliseconds (the engine's start is
//       among them), the whole wall time, and a digest of the ghost's path, which must
//       be the path of the same replay played in one go.
//   mirage_bench chain FIRST LAST --out FILE [--frames-per-level N]
//       Writes one input script that plays levels FIRST to LAST in one process: each
//       level's recorded run (its first N frames when N is above 0), then the next level
//       as the level select starts it (from the result screen when the level was
//       finished). Prints the frames each level spans, as the headless run played them.
//
//   mirage_bench growth KIND N [--frames F]
//       Level 1 grown by N (bench/GrownLevels.h: KIND is spread-soldiers,
//       piled-soldiers, coins or length), standing still: after a second to settle,
//       times F headless frames (300 by default) and prints the mean per frame and per
//       physics step, and how many soldiers are left at the end.
//
//   mirage_bench ghost LEVEL
//       Records the hero of the level's recorded run as a ghost path, then plays the
//       run again with a ghost following that path and times the ghost's own work in
//       each frame (GhostRunner on an object the world leaves alone, called by the
//       bench after each frame), and prints the mean and 99th percentile.
//
//   --content DIR, --replays DIR   where content/ and the recorded runs are
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/GrownLevels.h"
#include "bench/Levels.h"
#include "app/RunReplay.h"
#include "bench/PlainWorld.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/LevelRuns.h"
#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/World.h"
#include "runtime/host/Digest.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/SpriteRenderer.h"

#ifndef MIRAGE_BENCH_CONTENT_DIR
#define MIRAGE_BENCH_CONTENT_DIR "content"
#endif
#ifndef MIRAGE_BENCH_REPLAY_DIR
#define MIRAGE_BENCH_REPLAY_DIR "tests/replays"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Paths {
    std::string content = MIRAGE_BENCH_CONTENT_DIR;
    std::string replays = MIRAGE_BENCH_REPLAY_DIR;
    std::string script(int level) const { return replays + "/Game" + std::to_string(level) + ".txt"; }
};

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Summary {
    double mean = 0, p99 = 0;
};

Summary summarise(std::vector<double> samples) {
    Summary s;
    if (samples.empty()) return s;
    for (double x : samples) s.mean += x;
    s.mean /= static_cast<double>(samples.size());
    std::sort(samples.begin(), samples.end());
    size_t at = (samples.size() * 99 + 99) / 100;  // the smallest sample at or above 99 %
    s.p99 = samples[std::min(samples.size(), std::max<size_t>(at, 1)) - 1];
    return s;
}

// The frame of the run's last command: where the recorded run has done its work.
int scriptLength(const std::string& text, const std::string& name) {
    rt::InputScript script;
    std::string error;
    if (!script.parse(text, name, error)) throw std::runtime_error(error);
    int last = 0;
    for (const rt::ScriptCommand& c : script.commands()) last = std::max(last, c.frame);
    return last;
}

int physics(const Paths& paths, int level, int points, int steps) {
    const std::string scene = "Game" + std::to_string(level);
    const std::string text = bench::readFile(paths.script(level));
    const int length = scriptLength(text, paths.script(level));
    std::vector<double> ours, plain;
    ours.reserve(static_cast<size_t>(points * steps));
    plain.reserve(static_cast<size_t>(points * steps));
    size_t bodies = 0, fixtures = 0, moving = 0, apart = 0;
    for (int p = 0; p < points; ++p) {
        bench::LevelRun run(paths.content, scene);
        run.play(text, paths.script(level));
        const int at = static_cast<int>(static_cast<double>(length) * (p + 0.5) / points);
        while (run.frames() < at && run.scene() == scene) run.step();
        if (run.scene() != scene) throw std::runtime_error(scene + " ended before frame " + std::to_string(at));

        bench::BodyPairs pairs;
        std::unique_ptr<b2World> copy = bench::plainCopy(run.world(), &pairs);
        bodies += static_cast<size_t>(copy->GetBodyCount());
        for (const b2Body* b = copy->GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
        rt::Physics& game = run.world().physics();
        const float dt = run.world().fixedStep();
        auto stepOurs = [&] {
            Clock::time_point t = Clock::now();
            game.step(dt);
            Clock::duration d = Clock::now() - t;
            game.raw().clearEvents();  // nothing hears them here
            return micros(d);
        };
        auto stepPlain = [&] {
            Clock::time_point t = Clock::now();
            copy->Step(dt, bench::kVelocityIterations, bench::kPositionIterations);
            return micros(Clock::now() - t);
        };
        // The copy starts without contacts: let both settle into steady steps first.
        for (int i = 0; i < 10; ++i) {
            stepOurs();
            stepPlain();
        }
        for (int i = 0; i < steps; ++i) {
            if (i % 2 == 0) {
                ours.push_back(stepOurs());
                plain.push_back(stepPlain());
            } else {
                plain.push_back(stepPlain());
                ours.push_back(stepOurs());
            }
        }
        // How alike the two worlds moved: moving bodies more than a centimetre apart at
        // the end (ours drives kinematic bodies by animation and carries their riders).
        for (const auto& [source, copied] : pairs) {
            if (source->GetType() != b2_dynamicBody) continue;
            ++moving;
            apart += (source->GetPosition() - copied->GetPosition()).Length() > 0.01f;
        }
    }
    Summary o = summarise(ours), b = summarise(plain);
    std::printf(
        "{\"bench\": \"physics\", \"level\": %d, \"steps\": %zu, \"bodies\": %zu, \"fixtures\": %zu, "
        "\"moving\": %zu, \"apart\": %zu, "
        "\"mean_us\": %.3f, \"p99_us\": %.3f, \"plain_mean_us\": %.3f, \"plain_p99_us\": %.3f}\n",
        level, ours.size(), bodies / static_cast<size_t>(points), fixtures / static_cast<size_t>(points), moving, apart,
        o.mean, o.p99, b.mean, b.p99);
    return 0;
}

int replay(const Paths& paths, int level) {
    const std::string scene = "Game" + std::to_string(level), after = bench::sceneAfter(level);
    bench::LevelRun run(paths.content, scene);
    run.play(bench::readFile(paths.script(level)), paths.script(level));
    // As the replay test: the run is over at the end of the second frame in `after`.
    const int limit = 60 * 60 * 8;
    int framesAfter = 0;
    Clock::time_point start = Clock::now();
    while (run.frames() < limit && framesAfter < 2) {
        run.step();
        if (run.scene() == after) ++framesAfter;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (framesAfter < 2) throw std::runtime_error(scene + "'s recorded run did not reach " + after);
    std::printf("{\"bench\": \"replay\", \"level\": %d, \"frames\": %d, \"seconds\": %.6f, \"speed\": %.2f}\n", level,
                run.frames(), seconds, run.frames() * bench::kFrameTime / seconds);
    return 0;
}

// The processor time of this thread: a slice's own work, whatever else the machine runs.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Sliced {
    int slices = 0;
    double longestMs = 0, p99Ms = 0, seconds = 0;
};

// `replay` played to its end in slices of 2 ms, as PlayRuns gives it a display frame.
Sliced slicedReplay(mirage::RunReplay& replay) {
    Sliced out;
    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    for (bool more = true; more; ++out.slices) {
        const double before = threadSeconds();
        more = replay.advance(0.002);
        times.push_back((threadSeconds() - before) * 1000);
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Summary s = summarise(times);
    out.longestMs = *std::max_element(times.begin(), times.end());
    out.p99Ms = s.p99;
    return out;
}

uint64_t pathDigest(const GhostPath& path) {
    rt::Digest d;
    for (const std::string& sprite : path.sprites) d.text(sprite);
    for (const GhostPath::Part& p : path.parts) {
        d.u64(static_cast<uint64_t>(p.sprite));
        for (float f : {p.x, p.y, p.angle, p.scaleX, p.scaleY}) d.f32(f);
        d.u64(static_cast<uint64_t>(p.order));
    }
    for (const GhostPath::Frame& f : path.frames)
        for (int n : {f.steps, f.firstPart, f.partCount}) d.u64(static_cast<uint64_t>(n));
    d.u64(static_cast<uint64_t>(path.finishedAtStep));
    return d.value();
}

int inProcess(const Paths& paths, int level) {
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    rt::Run run;
    std::string error;
    const std::string file = paths.replays + "/../runs/Game" + std::to_string(level) + ".run";
    if (!mirage::readRun(file, run, error)) throw std::runtime_error(error);
    mirage::RunReplay check(registry, paths.content, run, false);
    const Sliced c = slicedReplay(check);
    if (check.digests() != run.digests) throw std::runtime_error(file + " did not replay the same in process");
    mirage::RunReplay ghost(registry, paths.content, run, true);
    const Sliced g = slicedReplay(ghost);
    mirage::RunReplay whole(registry, paths.content, run, true);
    while (whole.advanceFrames(1 << 30)) {
    }
    const uint64_t digest = pathDigest(ghost.ghostPath());
    if (digest != pathDigest(whole.ghostPath()) || ghost.digests() != run.digests)
        throw std::runtime_error(file + ": the ghost's path in slices is not the one made in one go");
    std::printf("{\"bench\": \"inprocess\", \"level\": %d, \"frames\": %d, \"slices\": %d, \"longest_ms\": %.3f, "
                "\"p99_ms\": %.3f, \"seconds\": %.6f, \"ghost_slices\": %d, \"ghost_longest_ms\": %.3f, "
                "\"ghost_p99_ms\": %.3f, \"ghost_seconds\": %.6f, \"ghost_path\": \"%s\"}\n",
                level, run.frames, c.slices, c.longestMs, c.p99Ms, c.seconds, g.slices, g.longestMs, g.p99Ms, g.seconds,
                rt::Digest::hex(digest).c_str());
    return 0;
}

// `text` with every command's frame moved `offset` frames later, comments dropped.
std::string shifted(const std::string& text, int offset) {
    std::istringstream in(text);
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t end = line.find_first_of(" \t", start);
        int frame = std::stoi(line.substr(start, end - start));
        out << frame + offset << line.substr(end) << "\n";
    }
    return out.str();
}

int chain(const Paths& paths, int first, int last, int framesPerLevel, const std::string& outFile) {
    // Long enough on the result screen for its buttons to take presses, as a player's.
    const int resultFrames = 60;
    std::string text = "# levels " + std::to_string(first) + " to " + std::to_string(last) +
                       " in one run (mirage_bench chain); play: mirage --scene Game" + std::to_string(first) +
                       " --input FILE\n";
    bench::LevelRun run(paths.content, "Game" + std::to_string(first));
    for (int level = first; level <= last; ++level) {
        const std::string scene = "Game" + std::to_string(level), after = bench::sceneAfter(level);
        const int start = run.frames();
        const std::string recorded = bench::readFile(paths.script(level));
        const std::string script = shifted(recorded, start);
        text += script;
        run.play(script, paths.script(level), 0);
        // A recorded run may miss its goal here (the random numbers and the step phase
        // differ from a fresh start): ten seconds after its last command it is over.
        const int end = start + (framesPerLevel > 0 ? framesPerLevel : scriptLength(recorded, paths.script(level)) + 600);
        while (run.scene() == scene && run.frames() < end) run.step();
        const bool finished = run.scene() == after;
        std::printf("{\"bench\": \"chain\", \"level\": %d, \"first_frame\": %d, \"frames\": %d, \"finished\": %s}\n",
                    level, start, run.frames() - start, finished ? "true" : "false");
        if (run.scene() != scene && !finished)
            throw std::runtime_error(scene + " ended in '" + run.scene() + "' instead of " + after);
        if (level == last) break;
        if (finished)
            for (int i = 0; i < resultFrames; ++i) run.step();
        const std::string next = "Game" + std::to_string(level + 1);
        const std::string call =
            std::to_string(run.frames()) + " call GameControllerScript LevelManager.LoadScene " + next + "\n";
        text += call;
        run.play(call, "the level change", 0);
        for (int i = 0; i < 600 && run.scene() != next; ++i) run.step();
        if (run.scene() != next) throw std::runtime_error("the level change never started " + next);
    }
    std::ofstream out(outFile, std::ios::binary);
    if (!out || !(out << text)) throw std::runtime_error("cannot write '" + outFile + "'");
    std::printf("{\"bench\": \"chain\", \"frames\": %d}\n", run.frames());
    return 0;
}

// The hero's sprite parts at the end of each frame, as a ghost path holds them.
void recordHero(rt::World& world, GhostPath& path) {
    GhostPath::Frame frame{world.stepCount(), static_cast<int>(path.parts.size()), 0};
    if (rt::ObjectRef hero = world.findByName("PlayerObject")) {
        std::vector<rt::GameObject*> todo{hero.get()};
        while (!todo.empty()) {
            rt::GameObject* o = todo.back();
            todo.pop_back();
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(*it);
            rt::SpriteRenderer* r = o->getComponent<rt::SpriteRenderer>().get();
            if (!r) continue;
            auto name = std::find(path.sprites.begin(), path.sprites.end(), r->sprite());
            if (name == path.sprites.end()) name = path.sprites.insert(path.sprites.end(), r->sprite());
            const rt::Vec3 at = o->position(), scale = o->lossyScale();
            path.parts.push_back({r->visible() ? static_cast<int>(name - path.sprites.begin()) : -1, at.x, at.y,
                                  o->worldAngle(), scale.x, scale.y, r->order});
            ++frame.partCount;
        }
    }
    path.frames.push_back(frame);
}

class BenchRuns : public LevelRuns {
public:
    explicit BenchRuns(const GhostPath& path) : path_(path) { install(this); }
    ~BenchRuns() override { install(nullptr); }
    int bestSteps(int) const override { return -1; }
    const GhostPath* ghost(int) const override { return &path_; }
    std::optional<LevelTime> lastRun() const override { return std::nullopt; }
    bool shareLastRun(std::string&) override { return false; }

private:
    const GhostPath& path_;
};

int ghost(const Paths& paths, int level) {
    const std::string scene = "Game" + std::to_string(level);
    const std::string script = bench::readFile(paths.script(level));
    GhostPath path;
    {
        bench::LevelRun run(paths.content, scene);
        run.play(script, paths.script(level));
        while (run.scene() == scene && run.frames() < 60 * 60 * 8) {
            run.step();
            if (run.scene() == scene) recordHero(run.world(), path);
        }
    }
    BenchRuns runs(path);
    bench::LevelRun run(paths.content, scene);
    run.play(script, paths.script(level));
    rt::World& world = run.world();
    rt::GameObject& holder = world.createObject("Bench Ghost");
    holder.setActive(false);  // the world calls none of its hooks: the bench does
    GhostRunner& ghost = world.addComponent<GhostRunner>(holder);
    ghost.level = level;
    ghost.onBegin();
    std::vector<double> times;
    int parts = 0;
    while (run.scene() == scene && run.frames() < static_cast<int>(path.frames.size())) {
        const int stepsBefore = world.stepCount();
        run.step();
        Clock::time_point start = Clock::now();
        for (int s = stepsBefore; s < world.stepCount(); ++s) ghost.onPhysicsStep();
        ghost.onFrame();
        times.push_back(micros(Clock::now() - start));
        parts = std::max(parts, ghost.partsShown());
    }
    const Summary t = summarise(times);
    std::printf("{\"bench\": \"ghost\", \"level\": %d, \"frames\": %zu, \"parts\": %d, \"mean_us\": %.3f, "
                "\"p99_us\": %.3f}\n",
                level, times.size(), parts, t.mean, t.p99);
    return 0;
}

int growth(const Paths& paths, const std::string& kind, int n, int frames) {
    const bench::GrownContent content(paths.content, bench::growthNamed(kind), n);
    bench::LevelRun run(content.dir(), "Game1");
    const int settle = 60;  // spawn overlaps push apart, the first idle pauses begin
    for (int i = 0; i < settle; ++i) run.step();
    const int firstStep = run.world().stepCount();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) run.step();
    const double total = micros(Clock::now() - start);
    const int steps = run.world().stepCount() - firstStep;
    if (run.scene() != "Game1") throw std::runtime_error("the grown level ended in '" + run.scene() + "'");
    std::vector<rt::ObjectRef> soldiers;
    run.world().findAllWithTag("Enemy", soldiers);
    std::printf("{\"bench\": \"growth\", \"kind\": \"%s\", \"n\": %d, \"frames\": %d, \"steps\": %d, "
                "\"frame_us\": %.3f, \"step_us\": %.3f, \"enemies_left\": %zu}\n",
                kind.c_str(), n, frames, steps, total / frames, steps ? total / steps : 0.0, soldiers.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Paths paths;
    int points = 5, steps = 200, framesPerLevel = 0, frames = 300;
    std::string outFile;
    std::vector<int> numbers;
    const std::string what = args.empty() ? "" : args[0];
    std::string kind;
    try {
        for (size_t i = 1; i < args.size(); ++i) {
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a value");
                return args[++i];
            };
            if (args[i] == "--content") paths.content = value();
            else if (args[i] == "--replays") paths.replays = value();
            else if (args[i] == "--points") points = std::max(1, std::stoi(value()));
            else if (args[i] == "--steps") steps = std::max(1, std::stoi(value()));
            else if (args[i] == "--out") outFile = value();
            else if (args[i] == "--frames-per-level") framesPerLevel = std::stoi(value());
            else if (args[i] == "--frames") frames = std::max(1, std::stoi(value()));
            else if (what == "growth" && kind.empty()) kind = args[i];
            else numbers.push_back(std::stoi(args[i]));
        }
        if (what == "physics" && numbers.size() == 1) return physics(paths, numbers[0], points, steps);
        if (what == "replay" && numbers.size() == 1) return replay(paths, numbers[0]);
        if (what == "ghost" && numbers.size() == 1) return ghost(paths, numbers[0]);
        if (what == "inprocess" && numbers.size() == 1) return inProcess(paths, numbers[0]);
        if (what == "chain" && numbers.size() == 2 && !outFile.empty())
            return chain(paths, numbers[0], numbers[1], framesPerLevel, outFile);
        if (what == "growth" && !kind.empty() && numbers.size() == 1 && numbers[0] > 0)
            return growth(paths, kind, numbers[0], frames);
        std::fprintf(stderr,
                     "usage: mirage_bench physics LEVEL [--points K] [--steps M]\n"
                     "       mirage_bench replay LEVEL\n"
                     "       mirage_bench ghost LEVEL\n"
                     "       mirage_bench inprocess LEVEL\n"
                     "       mirage_bench chain FIRST LAST --out FILE [--frames-per-level N]\n"
                     "       mirage_bench growth spread-soldiers|piled-soldiers|coins|length N [--frames F]\n"
                     "       (each takes --content DIR and --replays DIR)\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirage_bench: %s\n", e.what());
        return 1;
    }
}
