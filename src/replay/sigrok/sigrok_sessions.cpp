/*
 * Adapts a PulseView session file to the CaptureSession interface through the libsigrok function
 * table. open() must succeed before play(). It creates a libsigrok context and loads the session,
 * then takes the first device's enabled logic channels as one-bit variables and its sample rate as
 * the period. play() registers feed() as the datafeed callback and runs the session. Each logic
 * packet is turned into time and level changes on the VcdSink. samples_, last_ and first_ carry
 * the sample count and the last word across packets.
 */
#include "replay/sigrok/sigrok_sessions.h"

#include "replay/capture_session.h"
#include "replay/sigrok/sigrok_library.h"

namespace vitrolux {

namespace {

class SigrokSession : public CaptureSession {
public:
    explicit SigrokSession(const SigrokLibrary& library) : sr_(library) {}

    // Frees the session before the context it was loaded into. Either pointer is null when open()
    // failed before creating it.
    ~SigrokSession() override {
        if (session_ != nullptr) sr_.sessionDestroy(session_);
        if (context_ != nullptr) sr_.exit(context_);
    }

    SigrokSession(const SigrokSession&) = delete;
    SigrokSession& operator=(const SigrokSession&) = delete;

    // Each failure returns with error set. Whatever was created so far stays in the members for
    // the destructor to free.
    bool open(const std::string& path, std::string& error) {
        path_ = path;
        if (sr_.init(&context_) != SR_OK) {
            context_ = nullptr;
            error = "libsigrok cannot start";
            return false;
        }
        if (sr_.sessionLoad(context_, path.c_str(), &session_) != SR_OK) {
            session_ = nullptr;
            error = path + ": not a PulseView session that libsigrok can read";
            return false;
        }
        GSList* devices = nullptr;
        if (sr_.sessionDevList(session_, &devices) != SR_OK || devices == nullptr) {
            error = path + ": the session holds no device";
            return false;
        }
        // Only the first device is read. g_slist_free frees the list's links, not the device they
        // point to.
        auto* sdi = static_cast<sr_dev_inst*>(devices->data);
        sr_.slistFree(devices);
        for (GSList* l = sr_.devInstChannelsGet(sdi); l != nullptr; l = l->next) {
            const auto* ch = static_cast<const sr_channel*>(l->data);
            // A sample is read into one 64-bit word with a channel per bit. Non-logic, disabled
            // and out-of-range channels (outside 0..63) therefore cannot be shown and are skipped.
            if (ch->type != SR_CHANNEL_LOGIC || !ch->enabled || ch->index < 0 || ch->index >= 64) continue;
            variables_.push_back({"", ch->name, std::to_string(ch->index), 1});
            // bits_ stays parallel to variables_: entry i is the sample bit of variable i, which
            // play() relies on.
            bits_.push_back(ch->index);
        }
        GVariant* rate = nullptr;
        if (sr_.configGet(sr_.devInstDriverGet(sdi), sdi, nullptr, SR_CONF_SAMPLERATE, &rate) == SR_OK) {
            const std::uint64_t hz = sr_.variantGetUint64(rate);
            sr_.variantUnref(rate);
            // An integer period in femtoseconds, truncated: 100 kHz gives 10000000000 fs (10 us).
            // A missing or zero rate leaves 0 and fails below.
            if (hz != 0) periodFs_ = 1000000000000000ull / hz;
        }
        if (periodFs_ == 0) {
            error = path + ": the session gives no sample rate";
            return false;
        }
        return true;
    }

    const std::vector<VcdVariable>& variables() const override { return variables_; }
    std::uint64_t periodFs() const override { return periodFs_; }
    // The time of the last sample counted: with N samples, (N - 1) periods. It is 0 before any
    // play.
    std::uint64_t endFs() const override { return samples_ == 0 ? 0 : (samples_ - 1) * periodFs_; }

    // Pairs each variable's sample bit with the slot the caller chose; variables with a negative
    // slot are not watched. The counters are reset so the times start at 0 and every watched
    // channel reports its first level.
    bool play(VcdSink& sink, const std::vector<int>& slotOfVariable, std::string& error) override {
        watched_.clear();
        for (std::size_t i = 0; i < variables_.size() && i < slotOfVariable.size(); ++i)
            if (slotOfVariable[i] >= 0) watched_.push_back({bits_[i], slotOfVariable[i]});
        sink_ = &sink;
        samples_ = 0;
        first_ = true;
        // The sink calls come from feed() while the session runs, so sink_ and watched_ must be
        // set before this point.
        if (sr_.sessionDatafeedCallbackAdd(session_, &SigrokSession::feed, this) != SR_OK ||
            sr_.sessionStart(session_) != SR_OK || sr_.sessionRun(session_) != SR_OK) {
            error = "libsigrok could not play the session";
            return false;
        }
        sr_.sessionStop(session_);
        return true;
    }

private:
    struct Watched {
        int bit;
        int slot;
    };

    // Static trampoline for libsigrok's C callback: `self` is the this pointer passed at
    // registration. Packets other than logic data are ignored.
    static void feed(const sr_dev_inst*, const sr_datafeed_packet* packet, void* self) {
        if (packet->type != SR_DF_LOGIC) return;
        static_cast<SigrokSession*>(self)->logic(*static_cast<const sr_datafeed_logic*>(packet->payload));
    }

    // Each unit of unitsize bytes is one sample, read little-endian into a 64-bit word; bytes past
    // the eighth are dropped. Example: unitsize 2 with bytes 0x05 0x01 gives 0x0105, so channels
    // 0, 2 and 8 are high.
    void logic(const sr_datafeed_logic& l) {
        const unsigned size = l.unitsize;
        if (size == 0) return;
        const auto* data = static_cast<const std::uint8_t*>(l.data);
        // samples_ counts every sample across packets, so times keep rising over packet
        // boundaries. A partial unit at a packet's end is not read.
        for (std::uint64_t at = 0; at + size <= l.length; at += size, ++samples_) {
            std::uint64_t value = 0;
            for (unsigned b = 0; b < size && b < 8; ++b) value |= static_cast<std::uint64_t>(data[at + b]) << (8 * b);
            // An unchanged sample reports nothing, not even its time. The sink hears only the
            // moments when some bit moved.
            if (!first_ && value == last_) continue;
            // On the first sample every bit counts as changed, so each watched channel receives
            // its starting level.
            const std::uint64_t changed = first_ ? ~0ull : value ^ last_;
            // Time is reported whenever any bit changed, watched or not. It is the sample index
            // times the period.
            sink_->timeReached(samples_ * periodFs_);
            for (const Watched& w : watched_)
                if ((changed >> w.bit) & 1) sink_->valueChanged(w.slot, ((value >> w.bit) & 1) ? '1' : '0');
            last_ = value;
            first_ = false;
        }
    }

    const SigrokLibrary& sr_;
    std::string path_;
    sr_context* context_ = nullptr;
    sr_session* session_ = nullptr;
    std::vector<VcdVariable> variables_;
    std::vector<int> bits_;  // sample bit of each variable
    std::vector<Watched> watched_;
    VcdSink* sink_ = nullptr;
    std::uint64_t periodFs_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t last_ = 0;
    bool first_ = true;
};

std::unique_ptr<CaptureSession> openSigrokSession(const std::string& path, std::string& error) {
    const SigrokLibrary* library = sigrokLibrary(error);
    if (library == nullptr) return nullptr;
    auto session = std::make_unique<SigrokSession>(*library);
    if (!session->open(path, error)) return nullptr;
    return session;
}

}  // namespace

void useSigrokSessions() { setSessionOpener(&openSigrokSession); }

}  // namespace vitrolux
