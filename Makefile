# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Before CMake runs: the Debian packages the goal needs and this machine lacks, named on one
# line with the command that installs them.
GOALS := $(or $(MAKECMDGOALS),build)
ifneq ($(filter test build-test soak,$(GOALS)),)
  MISSING := $(shell sh cmake/missing-packages test)
else ifneq ($(filter build run demo bench install,$(GOALS)),)
  MISSING := $(shell sh cmake/missing-packages run)
endif
ifneq ($(strip $(MISSING)),)
  $(error Missing build dependencies (Debian packages): $(MISSING). Install them with: sudo apt-get install $(MISSING))
endif

.PHONY: run demo test soak bench build build-test clean

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVIX_TESTS=OFF
	cmake --build build -j $(JOBS) --target pavix pavix-demo pavix-run

run: build
	./build/pavix $(ARGS)

# The toolkit demonstration.
demo: build
	./build/pavix-demo

build-test:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPAVIX_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

# The designer under seeded random input for ten minutes (CI runs it for about 40 s).
SOAK_SECONDS ?= 600
soak: build-test
	PAVIX_SOAK_SECONDS=$(SOAK_SECONDS) ./build-test/tests/test_app --gtest_filter='Soak.*'

# Processor time per key, bytes per update, idle wake-ups and start-up time (release build).
bench: build
	cmake --build build -j $(JOBS) --target pavix_bench
	./build/pavix_bench --binary ./build/pavix-demo --designer ./build/pavix
	$(MAKE) --no-print-directory bench-listing

# File/Open and opening a typed name in large directories, beside dialog --fselect (installed
# when it is missing).
.PHONY: bench-listing
bench-listing: build
	@command -v dialog >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dialog; }
	cmake --build build -j $(JOBS) --target pavix_bench_listing
	./build/pavix_bench_listing --designer ./build/pavix

clean:
	rm -rf build build-test build-release

# The form reader's fuzz target (libFuzzer, clang): runs FUZZ_SECONDS seconds from the seeds
# in fuzz/corpus; what it finds goes to build-fuzz/corpus. Installs clang when it is missing.
FUZZ_SECONDS ?= 60
FUZZ_SOURCES = fuzz/reader_fuzz.cpp lib/pavix/forms/filtools_reader.cpp lib/pavix/forms/filtools_writer.cpp lib/pavix/forms/form.cpp lib/pavix/platform/files.cpp
.PHONY: fuzz
fuzz:
	@command -v clang++ >/dev/null && [ -n "$$(clang++ -print-file-name=libclang_rt.fuzzer-$$(uname -m).a | grep /)" ] || \
	  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev; }
	mkdir -p build-fuzz/corpus
	clang++ -std=c++20 -g -O1 -I. -Ilib -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
	  $(FUZZ_SOURCES) -o build-fuzz/reader_fuzz
	./build-fuzz/reader_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=build-fuzz/ -dict=fuzz/reader.dict build-fuzz/corpus fuzz/corpus


# The libraries, their headers, pavix.pc and the CMake package, the designer pavix and
# pavix-run (release builds, stripped), TALLOW.DOC, PAVIX.DOC and the manual pages under
# PREFIX (find_package(Pavix) with CMAKE_PREFIX_PATH=PREFIX). SHARED=ON: shared libraries.
# -O2 as for make run: GCC 12 warns falsely about std::string at -O3.
PREFIX ?= /usr/local
SHARED ?= OFF
.PHONY: install
install:
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DPAVIX_TESTS=OFF -DBUILD_SHARED_LIBS=$(SHARED)
	cmake --build build-release -j $(JOBS)
	cmake --install build-release --prefix $(PREFIX) --strip
