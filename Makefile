# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build build-test clean

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVIX_TESTS=OFF
	cmake --build build -j $(JOBS) --target pavix

run: build
	./build/pavix $(ARGS)

build-test:
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPAVIX_SANITIZE=ON
	cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test
