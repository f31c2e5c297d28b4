# top-urls.map.awk: the map half of a scale-out job, requests per path of an access log.
#
# Run on one part of the log, it prints one partial line per path it saw, the number of
# requests and the path, separated by a tab:
#   5<TAB>/index.html
# Counts per path add up exactly however the log was cut, so top-urls.merge.awk can rank
# the paths of the whole log from these lines. A part's own top paths would not do: a path
# that is tenth in every part may be first in the whole log.
#   scripts/scaleout.sh -m examples/top-urls.map.awk -r examples/top-urls.merge.awk access.log

{ hits[$7]++ }          # the path is field 7 of the common log format

END {
    for (path in hits)
        print hits[path] "\t" path
}
