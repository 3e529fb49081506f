# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run demo test soak bench build build-test clean

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVIX_TESTS=OFF
	cmake --build build -j $(JOBS) --target pavix pavix-demo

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
	./build/pavix_bench --binary ./build/pavix-demo

clean:
	rm -rf build build-test
