/* Runs a program and prints the peak resident memory of that process alone, in KiB, then ends
 * with its exit status. The kernel carries a process's high-water mark across fork and exec, so
 * the fork happens here, in a process far smaller than any program measured, and not in the
 * script that calls this.
 *
 *   peakrss OUTPUT PROGRAM [ARG...]     the figure goes to the file OUTPUT
 */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: peakrss OUTPUT PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    FILE* output = fopen(argv[1], "w");
    if (!output) {
        perror(argv[1]);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        fclose(output);
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        perror("wait4");
        return 2;
    }
    fprintf(output, "%ld\n", usage.ru_maxrss);
    if (fclose(output) != 0) {
        perror(argv[1]);
        return 2;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
