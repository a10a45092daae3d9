#!/usr/bin/perl
# Prints every segment of an X12 file as the Debian X12::Parser reads it, one per line.
#   x12-segments.pl <file> <loop configuration>
use strict;
use warnings;
use X12::Parser;

my ($file, $cf) = @ARGV;
my $p = new X12::Parser;
$p->parsefile(file => $file, conf => $cf);
while (my $loop = $p->get_next_loop) {
    print "$_\n" for $p->get_loop_segments;
}
