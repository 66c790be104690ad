/* The floor of a sweep that gives every battle a fresh process: a minimal
 * C program that creates, ends (_exit) and reaps N empty children one
 * after another, and prints the microseconds each took on average.
 * sweep_bench runs it beside its sweeps, on the same core. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const long n = argc > 1 ? atol(argv[1]) : 1000;
    if (n < 1) return 2;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (long i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) _exit(0);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || status != 0) return 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double us = (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
    printf("%.3f\n", us / (double)n);
    return 0;
}
