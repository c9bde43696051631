// PictureDecoder: decodes pictures ahead of their first draw, so that a
// screen's pictures are in memory (and on the GPU) before it is shown. The
// texture cache hands it every picture it loads; a screen loads its
// pictures when it is built, so the decoding starts at once. With a worker
// thread the files are decoded there; without threads (a single-threaded web
// page) the engine thread decodes them one at a time, a few milliseconds' worth a
// frame (a picture is the smallest slice). A shell may hand the jobs out
// instead (Outside: the web page's worker), to a decoder that answers
// later, on the engine thread, through `arrive`. Finished pixels reach their
// textures on the engine thread, in `collect` or `arrive`.
// Off by default: headless runs and tests decode a picture when it is first
// drawn, as they always did.
// Depends on Texture and the C++ standard library's threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/render/Texture.h"

namespace eng {

// Decodes pictures somewhere other than the engine thread and answers later
// with PictureDecoder::arrive (the web page's worker). It decodes exactly as
// Texture::decodeFile does.
class OutsideDecoder {
public:
    virtual ~OutsideDecoder() = default;
    // Engine thread: start decoding `file` (an asset name) of this size;
    // false when it cannot take the job.
    virtual bool post(long ticket, const std::string& file, int width, int height) = 0;
};

class PictureDecoder {
public:
    enum class Mode { Off, Worker, Slices, Outside };

    static PictureDecoder& shared();
    ~PictureDecoder();

    // Engine thread. Off finishes what was asked (on this thread) and stops
    // the worker. Worker falls back to Slices where there are no threads.
    // Outside needs an outside decoder (decodeOutside) and falls back to Slices without one.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    // Engine thread: from now on jobs go to `outside` (mode Outside), which
    // must outlive its use or be replaced by another mode first.
    void decodeOutside(OutsideDecoder& outside);
    // Engine thread: the answer to a posted job. True when the pixels went to
    // their texture; false when nobody waits for them any more (that picture was
    // decoded here meanwhile) or the answer is not whole (then the picture is
    // decoded here, in slices).
    bool arrive(long ticket, std::vector<uint8_t> rgba, bool decoded);
    // Engine thread: the outside decoder stopped working. One log line, and
    // from now on Slices, starting with the jobs it had not answered.
    void outsideFailed(const std::string& why);

    // Engine thread: decode this texture's file ahead (nothing when off).
    void request(Texture& texture);
    // Engine thread, once a frame: decodes for up to `budgetMs` (slices
    // only), then hands finished pixels to their textures.
    void collect(double budgetMs);
    // A requested picture is not in its texture, or not yet handed out by nextArrived.
    bool busy() const { return !pending_.empty() || !arrived_.empty(); }
    // Engine thread: the next texture whose pixels arrived since it was last
    // asked, for the renderer to upload; null when there is none.
    Texture* nextArrived();
    // Engine thread: if `texture` was requested, its pixels now (waiting for
    // the worker if it has them in hand) and true; false if it never was.
    // It is not handed out by nextArrived: the caller has what it needs.
    bool finish(const Texture& texture);

private:
    struct Job {
        const Texture* texture;  // identity only: the worker never touches it
        std::string file;
        int width;
        int height;
        long ticket;
    };
    struct Done {
        const Texture* texture;
        std::vector<uint8_t> rgba;
        bool ok;
    };

    void startWorker();
    void stopWorker();
    void work();
    static Done decode(const Job& job);
    // Engine thread: the pixels to their texture, which leaves the pending
    // list; false if nobody waits for them.
    bool deliver(Done done);
    // finish without the hand-out list.
    bool takeNow(const Texture& texture);
    // Engine thread: every queued job to the outside decoder (Outside only).
    void postQueued();
    // Engine thread: jobs posted out and not answered go back to the queue.
    void takeBackPosted();

    Mode mode_ = Mode::Off;
    std::vector<Ref<Texture>> pending_;  // requested, kept alive until delivered
    std::vector<Ref<Texture>> arrived_;  // delivered, not yet handed to the renderer
    OutsideDecoder* outside_ = nullptr;
    std::deque<Job> posted_;  // out at the outside decoder, in the order posted
    long nextTicket_ = 1;

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable doneSignal_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    const Texture* working_ = nullptr;  // the job the worker has in hand
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
