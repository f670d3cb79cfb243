# Reads tick_bench's CSV output (every repetition) and prints, per benchmark, the median and the
# range of the CPU time, then the ratios the targets speak of.
BEGIN { FS = "," }
$1 ~ /^"BM_/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
    name = $1
    gsub(/"/, "", name)
    if (!(name in count)) order[++names] = name
    times[name, ++count[name]] = $4
}
function median(name,    n, i, j, t, v) {
    n = count[name]
    for (i = 1; i <= n; i++) v[i] = times[name, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
        t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
    }
    low[name] = v[1]
    high[name] = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
END {
    printf "%-30s %12s %22s %5s\n", "benchmark", "median, ns", "min-max, ns", "runs"
    for (i = 1; i <= names; i++) {
        name = order[i]
        m[name] = median(name)
        printf "%-30s %12.0f %22s %5d\n", name, m[name], sprintf("%.0f-%.0f", low[name], high[name]), count[name]
    }
    if (m["BM_Tick"] > 0 && m["BM_TickQPainter"] > 0) printf "BM_Tick / BM_TickQPainter:                     %.3f (target <= 0.50)\n", m["BM_Tick"] / m["BM_TickQPainter"]
    if (m["BM_Tick"] > 0 && m["BM_TickAfterManyDice"] > 0) printf "BM_TickAfterManyDice / BM_Tick:                %.3f (target <= 1.05)\n", m["BM_TickAfterManyDice"] / m["BM_Tick"]
    if (m["BM_Tick"] > 0 && m["BM_TickFloor"] > 0) printf "BM_Tick / BM_TickFloor:                        %.1f\n", m["BM_Tick"] / m["BM_TickFloor"]
    if (m["BM_TickInWindow"] > 0 && m["BM_TickInWindowRepaintingAll"] > 0) printf "BM_TickInWindowRepaintingAll / BM_TickInWindow: %.1f\n", m["BM_TickInWindowRepaintingAll"] / m["BM_TickInWindow"]
}
