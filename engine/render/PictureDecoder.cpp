/*
 * Takes requested pictures through decoding and passes the pixels to their textures on the engine
 * thread. A texture waits in pending_ while its job is queued, posted out or in the worker's
 * hands; deliver then moves it to arrived_, where nextArrived finds it. The worker shares jobs_,
 * done_, working_ and stopping_ under lock_; the other lists belong to the engine thread. Jobs
 * outlive a change of mode, and finish pulls one picture ahead of the rest.
 */
#include "engine/render/PictureDecoder.h"

#include <algorithm>
#include <chrono>

#include "engine/system/Log.h"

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

// The old mode is wound down before the new one starts, so by then the worker is joined and posted
// jobs are back in jobs_. A picture the worker had in hand is finished and lies in done_ for the
// next collect.
void PictureDecoder::setMode(Mode mode) {
    if (mode == Mode::Worker && !kHaveThreads) mode = Mode::Slices;
    if (mode == Mode::Outside && !outside_) mode = Mode::Slices;
    if (mode == mode_) return;
    if (mode_ == Mode::Worker) stopWorker();
    if (mode_ == Mode::Outside) takeBackPosted();
    mode_ = mode;
    if (mode_ != Mode::Outside) outside_ = nullptr;
    if (mode_ == Mode::Worker) {
        startWorker();
        return;
    }
    if (mode_ == Mode::Outside) {
        postQueued();
        return;
    }
    // mode_ is already Off, so collect decodes on this thread; 1e9 ms is over eleven days, so the
    // budget does not cut the queue short.
    if (mode_ == Mode::Off) {
        // What was asked is still wanted: decoded here, now.
        collect(1e9);
        pending_.clear();
        arrived_.clear();
    }
}

void PictureDecoder::request(Texture& texture) {
    if (mode_ == Mode::Off || texture.pixelsInMemory() || texture.file().empty()) return;
    // The job carries a bare pointer; this Ref keeps the texture alive until deliver.
    pending_.emplace_back(&texture);
    {
        std::lock_guard<std::mutex> hold(lock_);
        jobs_.push_back({&texture, texture.file(), texture.width(), texture.height(), nextTicket_++});
        wake_.notify_one();
    }
    if (mode_ == Mode::Outside) postQueued();
}

void PictureDecoder::decodeOutside(OutsideDecoder& outside) {
    // setMode returns early when the mode stays the same, so a change of outside decoder is
    // handled here.
    if (mode_ == Mode::Outside) takeBackPosted();
    outside_ = &outside;
    if (mode_ == Mode::Outside) {
        postQueued();
        return;
    }
    setMode(Mode::Outside);
}

// Not while the worker thread runs: jobs_ is this thread's alone here.
void PictureDecoder::postQueued() {
    while (mode_ == Mode::Outside && !jobs_.empty()) {
        Job& job = jobs_.front();
        if (!outside_->post(job.ticket, job.file, job.width, job.height)) {
            // The refused job is still at the front of jobs_ and the posted ones go back before
            // it: with 1 and 2 posted and 3 refused, the queue is 1, 2, 3 again.
            outsideFailed("it took no more pictures");
            return;
        }
        posted_.push_back(std::move(job));
        jobs_.pop_front();
    }
}

void PictureDecoder::takeBackPosted() {
    jobs_.insert(jobs_.begin(), std::make_move_iterator(posted_.begin()), std::make_move_iterator(posted_.end()));
    posted_.clear();
}

void PictureDecoder::outsideFailed(const std::string& why) {
    if (mode_ != Mode::Outside) return;
    logWarning("PictureDecoder: the outside decoder failed (%s); pictures are decoded here, a slice a frame",
               why.c_str());
    setMode(Mode::Slices);
}

bool PictureDecoder::arrive(long ticket, std::vector<uint8_t> rgba, bool decoded) {
    auto it = std::find_if(posted_.begin(), posted_.end(), [&](const Job& j) { return j.ticket == ticket; });
    if (it == posted_.end()) return false;
    Job job = std::move(*it);
    posted_.erase(it);
    // Four bytes a pixel, widened before multiplying: 640 x 960 must come back as 2457600 bytes.
    const std::size_t whole = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height) * 4;
    if (decoded && rgba.size() != whole) {
        logWarning("PictureDecoder: %s came back as %zu bytes, not %zu; decoding it here", job.file.c_str(),
                   rgba.size(), whole);
        jobs_.push_back(std::move(job));
        return false;
    }
    // A failed decode is delivered too, empty and with ok false, so the texture leaves pending_.
    if (!decoded) rgba.clear();
    return deliver({job.texture, std::move(rgba), decoded});
}

PictureDecoder::Done PictureDecoder::decode(const Job& job) {
    Done done{job.texture, {}, false};
    done.ok = Texture::decodeFile(job.file, job.width, job.height, done.rgba);
    return done;
}

// The clock is read before each job, so the last may overrun: with 5 ms and pictures of 3 ms each,
// jobs start at 0 and 3 and decoding ends near 6. A budget of 0 decodes nothing but still delivers
// what is in done_.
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
        // Swapped out under the lock and delivered after it, so the worker is not held up
        // meanwhile.
        std::lock_guard<std::mutex> hold(lock_);
        finished.swap(done_);
    }
    for (Done& d : finished) deliver(std::move(d));
}

bool PictureDecoder::deliver(Done done) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Ref<Texture>& t) { return t.get() == done.texture; });
    if (it == pending_.end()) return false;
    Ref<Texture> texture = *it;
    pending_.erase(it);
    // Decoded meanwhile on this thread (a draw could not wait): this copy is not needed.
    if (texture->pixelsInMemory()) return false;
    texture->adoptPixels(std::move(done.rgba), done.ok);
    arrived_.push_back(texture);
    return true;
}

Texture* PictureDecoder::nextArrived() {
    while (!arrived_.empty()) {
        // This Ref counts as one and the list's own is erased, so a count above 1 means another
        // holder, who keeps the returned pointer valid.
        Ref<Texture> texture = arrived_.front();
        arrived_.erase(arrived_.begin());
        // Dropped by everyone else meanwhile: nothing will draw it. Already
        // with the renderer: a draw that could not wait sent it.
        if (texture->refCount() > 1 && !texture->backendHandle()) return texture.get();
    }
    return nullptr;
}

bool PictureDecoder::finish(const Texture& texture) {
    if (!takeNow(texture)) return false;
    // Whoever asked has the pixels now (a draw sends them whole): no frame
    // waits for this one's upload any more.
    arrived_.erase(
        std::remove_if(arrived_.begin(), arrived_.end(), [&](const Ref<Texture>& t) { return t.get() == &texture; }),
        arrived_.end());
    return true;
}

bool PictureDecoder::takeNow(const Texture& texture) {
    auto requested = [&] {
        return std::any_of(pending_.begin(), pending_.end(),
                           [&](const Ref<Texture>& t) { return t.get() == &texture; });
    };
    if (!requested()) return false;
    auto out = std::find_if(posted_.begin(), posted_.end(), [&](const Job& j) { return j.texture == &texture; });
    if (out != posted_.end()) {
        // Out at the outside decoder: decoded here now, and its answer is dropped when it comes.
        Job job = std::move(*out);
        posted_.erase(out);
        deliver(decode(job));
        return true;
    }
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
    // Neither posted nor queued, so the worker has it in hand or it is already in done_. work()
    // fills done_ and clears working_ under one hold of the lock, so the result is there when the
    // wait ends.
    doneSignal_.wait(hold, [&] {
        return working_ != &texture ||
               std::any_of(done_.begin(), done_.end(), [&](const Done& d) { return d.texture == &texture; });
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
        // stopWorker leaves this set; a new thread would end at its first check.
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
        // Tested before a job is taken, so stopping leaves the queue for the next mode.
        if (stopping_) {
            Texture::endDecodingThread();
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so takeNow cannot find the job gone from jobs_ with
        // nobody holding it.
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
