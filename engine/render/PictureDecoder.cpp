#include "engine/render/PictureDecoder.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

using Clock = std::chrono::steady_clock;

}  // namespace

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::~PictureDecoder() { stopWorker(); }

void PictureDecoder::setMode(Mode mode) {
    if (mode == Mode::Worker && !kHaveThreads) mode = Mode::Slices;
    if (mode == mode_) return;
    if (mode_ == Mode::Worker) stopWorker();
    mode_ = mode;
    if (mode_ == Mode::Worker) {
        startWorker();
        return;
    }
    if (mode_ == Mode::Off) {
        // What was asked is still wanted: decoded here, now.
        collect(1e9);
        pending_.clear();
        arrived_.clear();
    }
}

void PictureDecoder::request(Texture& texture) {
    if (mode_ == Mode::Off || texture.pixelsInMemory() || texture.file().empty()) return;
    pending_.emplace_back(&texture);
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.push_back({&texture, texture.file(), texture.width(), texture.height()});
    wake_.notify_one();
}

PictureDecoder::Done PictureDecoder::decode(const Job& job) {
    Done done{job.texture, {}, false};
    done.ok = Texture::decodeFile(job.file, job.width, job.height, done.rgba);
    return done;
}

void PictureDecoder::collect(double budgetMs) {
    if (mode_ != Mode::Worker) {
        const auto end = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
        while (!jobs_.empty() && Clock::now() < end) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            done_.push_back(decode(job));
        }
    }
    std::deque<Done> finished;
    {
        std::lock_guard<std::mutex> hold(lock_);
        finished.swap(done_);
    }
    for (Done& d : finished) deliver(std::move(d));
}

void PictureDecoder::deliver(Done done) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Ref<Texture>& t) { return t.get() == done.texture; });
    if (it == pending_.end()) return;
    Ref<Texture> texture = *it;
    pending_.erase(it);
    // Decoded meanwhile on this thread (a draw could not wait): this copy is not needed.
    if (texture->pixelsInMemory()) return;
    texture->adoptPixels(std::move(done.rgba), done.ok);
    arrived_.push_back(texture);
}

Texture* PictureDecoder::nextArrived() {
    while (!arrived_.empty()) {
        Ref<Texture> texture = arrived_.front();
        arrived_.erase(arrived_.begin());
        // Dropped by everyone else meanwhile: nothing will draw it.
        if (texture->refCount() > 1) return texture.get();
    }
    return nullptr;
}

bool PictureDecoder::finish(const Texture& texture) {
    auto requested = [&] {
        return std::any_of(pending_.begin(), pending_.end(), [&](const Ref<Texture>& t) { return t.get() == &texture; });
    };
    if (!requested()) return false;
    std::unique_lock<std::mutex> hold(lock_);
    auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.texture == &texture; });
    if (queued != jobs_.end()) {
        // Not started: decoded here rather than after everything before it.
        Job job = std::move(*queued);
        jobs_.erase(queued);
        hold.unlock();
        Done done = decode(job);
        deliver(std::move(done));
        return true;
    }
    doneSignal_.wait(hold, [&] {
        return working_ != &texture || std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return d.texture == &texture; });
    });
    std::deque<Done> finished;
    finished.swap(done_);
    hold.unlock();
    for (Done& d : finished) deliver(std::move(d));
    return true;
}

void PictureDecoder::startWorker() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = false;
    }
    worker_ = std::thread([this] { work(); });
}

void PictureDecoder::stopWorker() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        wake_.notify_all();
    }
    worker_.join();
}

void PictureDecoder::work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        working_ = job.texture;
        hold.unlock();
        Done done = decode(job);
        hold.lock();
        done_.push_back(std::move(done));
        working_ = nullptr;
        doneSignal_.notify_all();
    }
}

}  // namespace eng
