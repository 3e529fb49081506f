# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run demo test bench build build-test clean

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

# Processor time per key, bytes per update, idle wake-ups and start-up time (release build).
bench: build
	cmake --build build -j $(JOBS) --target pavix_bench
	./build/pavix_bench --binary ./build/pavix-demo

clean:
	rm -rf build build-test
