#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""A Modbus TCP client for y7ctl's end-to-end tests, on pymodbus.

modbus_peer.py PORT STEP... runs the steps in order and prints one line per
read: "coil 0 = 1", "ir 2 = 17", "elapsed 53" ... A step is one word:
  coil:A=V  write coil A      hr:A=V   write holding register A
  coil:A    read coil A       di:A     read discrete input A
  hr:A      read holding reg  ir:A     read input register A
  wait-di:A=V   wait until discrete input A is V; prints the ms waited
  sleep:MS      sleep
  clients:N     open N more connections and read through each of them
A Modbus exception is printed as "exception CODE" and ends the run (exit 3).
"""
import sys
import time

from pymodbus.client import ModbusTcpClient


def fail(text):
    print(text, flush=True)
    sys.exit(3)


def checked(reply):
    if reply.isError():
        code = getattr(reply, "exception_code", None)
        fail(f"exception {code}" if code is not None else f"error {reply}")
    return reply


def main():
    port = int(sys.argv[1])
    client = ModbusTcpClient("127.0.0.1", port=port, timeout=5)
    if not client.connect():
        fail("no connection")
    for step in sys.argv[2:]:
        kind, _, rest = step.partition(":")
        address, _, value = rest.partition("=")
        if kind == "sleep":
            time.sleep(int(rest) / 1000)
        elif kind == "clients":
            others = [ModbusTcpClient("127.0.0.1", port=port, timeout=5) for _ in range(int(rest))]
            for other in others:
                if not other.connect():
                    fail("no connection")
            for other in others:
                checked(other.read_coils(0, 1))
            print(f"clients {len(others)} read", flush=True)
            for other in others:
                other.close()
        elif kind == "wait-di":
            start = time.monotonic()
            while checked(client.read_discrete_inputs(int(address), 1)).bits[0] != bool(int(value)):
                if time.monotonic() - start > 20:
                    fail(f"di {address} never {value}")
                time.sleep(0.002)
            print(f"elapsed {int((time.monotonic() - start) * 1000)}", flush=True)
        elif kind == "coil" and value:
            checked(client.write_coil(int(address), bool(int(value))))
        elif kind == "hr" and value:
            checked(client.write_register(int(address), int(value)))
        elif kind == "coil":
            print(f"coil {address} = {int(checked(client.read_coils(int(address), 1)).bits[0])}", flush=True)
        elif kind == "di":
            print(f"di {address} = {int(checked(client.read_discrete_inputs(int(address), 1)).bits[0])}", flush=True)
        elif kind == "hr":
            print(f"hr {address} = {checked(client.read_holding_registers(int(address), 1)).registers[0]}", flush=True)
        elif kind == "ir":
            print(f"ir {address} = {checked(client.read_input_registers(int(address), 1)).registers[0]}", flush=True)
        else:
            fail(f"unknown step {step}")
    client.close()


main()
