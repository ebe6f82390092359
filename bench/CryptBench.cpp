// The crypto toolbox: DES ECB over 64 MiB against OpenSSL's DES ECB on the same data and key in
// one run (printed as a throughput ratio), Diffie-Hellman exchanges per second, and one 64-byte
// handshake message encrypted per call, key schedule included.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/des.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "platform/Crypt.h"

namespace {

using Skynet::Crypt;
using Bytes = Crypt::Bytes;

constexpr size_t kBulk = 64u << 20;

const Bytes& Key() {
    static const Bytes key = {0x13, 0x34, 0x57, 0x79, 0x9b, 0xbc, 0xdf, 0xf1};
    return key;
}

const Bytes& Bulk() {
    static const Bytes data = [] {
        Bytes d(kBulk);
        std::mt19937_64 rng(1);
        for (size_t i = 0; i < d.size(); i += 8) {
            uint64_t v = rng();
            std::memcpy(d.data() + i, &v, 8);
        }
        return d;
    }();
    return data;
}

void BM_DesEncode(benchmark::State& state) {
    const Bytes& data = Bulk();
    for (auto _ : state) {
        Bytes out = Crypt::DesEncode(Key(), data);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// OpenSSL's DES ECB, one block per call as its ECB interface takes it, into a fresh buffer of
// the same size our encoder returns.
void BM_OpenSslDesEcb(benchmark::State& state) {
    const Bytes& data = Bulk();
    for (auto _ : state) {
        DES_cblock k;
        std::memcpy(k, Key().data(), 8);
        DES_key_schedule ks;
        DES_set_key_unchecked(&k, &ks);
        Bytes out(data.size() + 8);
        for (size_t i = 0; i < data.size(); i += 8)
            DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(const_cast<uint8_t*>(data.data() + i)),
                            reinterpret_cast<DES_cblock*>(out.data() + i), &ks, DES_ENCRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

void BM_DesDecode(benchmark::State& state) {
    Bytes cipher = Crypt::DesEncode(Key(), Bulk());
    for (auto _ : state) {
        Bytes out = Crypt::DesDecode(Key(), cipher);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cipher.size()));
}

void BM_DHExchange(benchmark::State& state) {
    std::mt19937_64 rng(2);
    Bytes x(8);
    for (auto _ : state) {
        uint64_t v = rng() | 1;
        std::memcpy(x.data(), &v, 8);
        benchmark::DoNotOptimize(Crypt::DHExchange(x));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DHSecret(benchmark::State& state) {
    std::mt19937_64 rng(3);
    Bytes other = Crypt::DHExchange(Crypt::RandomKey()), own(8);
    for (auto _ : state) {
        uint64_t v = rng() | 1;
        std::memcpy(own.data(), &v, 8);
        benchmark::DoNotOptimize(Crypt::DHSecret(other, own));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HandshakeMessage(benchmark::State& state) {
    Bytes message(64, 'm');
    Bytes key = Crypt::RandomKey();
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::DesEncode(key, message));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_DesEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenSslDesEcb)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DesDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DHExchange);
BENCHMARK(BM_DHSecret);
BENCHMARK(BM_HandshakeMessage);

// Keeps each run's throughput so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) bytesPerSecond[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The throughput of the benchmark whose name starts with `name` (its options follow).
    double Throughput(const std::string& name) const {
        for (const auto& [full, value] : bytesPerSecond)
            if (full.compare(0, name.size(), name) == 0 &&
                (full.size() == name.size() || full[name.size()] == '/'))
                return value;
        return 0;
    }
    std::map<std::string, double> bytesPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = reporter.Throughput("BM_DesEncode"), peer = reporter.Throughput("BM_OpenSslDesEcb");
    if (ours > 0 && peer > 0) {
        double ratio = ours / peer;
        std::printf("DES ECB 64 MiB: %.1f MB/s, OpenSSL %.1f MB/s, ratio %.2f (target >= 0.80) %s\n",
                    ours / 1e6, peer / 1e6, ratio, ratio >= 0.8 ? "PASS" : "FAIL");
    }
    benchmark::Shutdown();
    return 0;
}
