#!/usr/bin/perl
# Prints every segment of an X12 file with the loop the Debian X12::Parser reads it in.
#   x12-loops.pl <file> <loop configuration>
use strict;
use warnings;
use X12::Parser;

my ($file, $cf) = @ARGV;
my $p = new X12::Parser;
$p->parsefile(file => $file, conf => $cf);
while (my $loop = $p->get_next_loop) {
    print "$loop\t$_\n" for $p->get_loop_segments;
}
