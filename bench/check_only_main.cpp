// The benchmarks' main in a build that only proves they compile
// (VITROLUX_BENCH_CHECK_ONLY): unoptimised code gives no figure worth
// reading, so it measures nothing.
#include <cstdio>

int main(int, char** argv) {
    std::fprintf(stderr,
                 "%s: built only to prove that the benchmarks compile, without optimisation; "
                 "configure with -DVITROLUX_BENCH_CHECK_ONLY=OFF to measure\n",
                 argv[0]);
    return 2;
}
