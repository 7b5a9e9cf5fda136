# The two commands: `make run` and `make test`. Everything else here is for developers.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Tests never need a display or a sound card of their own.
TEST_ENV = QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

.PHONY: run test build deps package test-asan test-tsan fuzz bench clean format

run: deps build
	./$(BUILD)/bin/cratewright

test: deps build
	$(TEST_ENV) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

deps:
	@scripts/install-deps

# The Debian package, in $(BUILD)/package/: sudo apt install ./$(BUILD)/package/cratewright_*.deb
package: deps build
	cmake --build $(BUILD) --target package

build:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCW_SANITIZE=address,undefined -DCW_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	$(TEST_ENV) ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The sharing tests (the submission client, its dialogs and the local test server) under
# ThreadSanitizer. The client itself runs on the GUI thread, but Qt Network resolves names and the
# test server answers on threads of their own; this shows that what we hand across is synchronised.
# Qt and GLib are not instrumented, so their internal accesses are left out
# (ignore_noninstrumented_modules); what they synchronise, and all of our code, is still watched.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCW_SANITIZE=thread -DCW_BUILD_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j$(JOBS) --target test_sharing
	$(TEST_ENV) TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1" \
		ctest --test-dir $(TSAN_BUILD) -R '[Ss]haring' --output-on-failure

# libFuzzer targets built with clang; run one with e.g. ./build-fuzz/bin/fuzz_bmp tests/fuzz/corpus/bmp -max_total_time=600
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCW_FUZZ=ON -DCW_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

bench: deps build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
